#pragma once

#include "converter/CommandLine.h"

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The converter's --serve protocol. A command is its arguments, each ended by a NUL byte, and
// one more NUL byte after the last; the answer to it is one line: the exit status, a space,
// and the page count, the failure's message, or for a conversion its blank pages
// ("blank 3-7,12", nothing when it had none, as converters before it answered every
// conversion).

// Reads the next command; false at the end of the input (a command cut off by the end of the
// input is not run).
bool ReadCommand(std::FILE *in, std::vector<std::string> &arguments);

// The bytes that carry a command: empty when one of its arguments cannot be carried (an empty
// argument, or one holding a NUL byte, would end the command early).
std::string EncodeCommand(const std::vector<std::string> &arguments);

// The answer line for an outcome, newline included.
std::string AnswerLine(const CommandOutcome &outcome);

// An answer as the program reads it back.
struct CommandAnswer
{
    int status = 0;
    std::string text;

    bool operator==(const CommandAnswer &) const = default;
};

// Reads an answer line given without its newline; nothing when the line is not an answer (a
// converter that writes such a line cannot be trusted any further).
std::optional<CommandAnswer> ParseAnswerLine(std::string_view line);

// Pages first to last, both included.
using PageSpan = std::pair<int, int>;

// Adds a page after the ones listed, joining it to the last span when it follows on.
void AddPageSpan(std::vector<PageSpan> &pages, int page);

// What a conversion tells of the pages it converted, besides their text.
struct ConversionNotes
{
    int pages = -1; // how many it converted; -1 when not told, as converters before it did not
    std::vector<PageSpan> blank;
    std::vector<PageSpan> ocr;                          // read by OCR
    std::vector<std::pair<int, std::string>> ocrFailed; // a page OCR could not read, and why

    bool operator==(const ConversionNotes &) const = default;
};

// The notes as an answer's text: the fields it has, in this order, separated by spaces:
// "pages 14" (only with `withPages`, as --serve answers), "blank 3-7,12", "ocr 1-2,5" and
// "ocr-failed 9:damaged,10:render"; ranges ascending. Empty when there is nothing to tell.
std::string ConversionNotesText(const ConversionNotes &notes, bool withPages);

// The notes of an answer's text: none for an empty text; nothing when the text is not such an
// answer (fields out of order, ranges out of order, overlapping or touching are not).
std::optional<ConversionNotes> ParseConversionNotes(std::string_view text);

// The line a converter in --serve mode writes while it reads a command's pages by OCR, before
// the answer: "progress N", N the command's pages done so far.
std::string ProgressLine(int pagesDone);
// The pages done of a progress line given without its newline; nothing when it is none.
std::optional<int> ParseProgressLine(std::string_view line);
