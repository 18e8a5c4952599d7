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
using BlankPageRange = std::pair<int, int>;

// Adds a page after the ones listed, joining it to the last range when it follows on.
void AddBlankPage(std::vector<BlankPageRange> &pages, int page);

// The answer text of a conversion with these blank pages, ascending: "blank 3-7,12"; empty
// for none.
std::string BlankPagesAnswer(const std::vector<BlankPageRange> &pages);

// The blank pages of a conversion's answer text: none for an empty text; nothing when the
// text is not such an answer (ranges out of order, overlapping or touching are not).
std::optional<std::vector<BlankPageRange>> ParseBlankPages(std::string_view text);
