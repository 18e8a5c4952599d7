#pragma once

#include "converter/CommandLine.h"
#include "converter/PageOcr.h"

#include <sys/stat.h>

#include <functional>
#include <span>
#include <string>
#include <variant>
#include <vector>

class OcrEngine;

// A command as every converter runs it, whichever PDF library reads the pages: the checks of
// its files, the failures' messages, the page loop with its blank pages and OCR, and the text
// file. A library gives its documents through the two interfaces below.

// The pages of an open document.
class DocumentPages
{
public:
    virtual ~DocumentPages() = default;
    virtual int count() const = 0;
    // Reads page `index` (from 0); false when the library cannot read it: such a page has no
    // text, but still its form feed.
    virtual bool load(int index) = 0;
    // The loaded page's text, UTF-16, each line ended by a line feed.
    virtual std::span<const unsigned short> text() const = 0;
    // Whether the loaded page shows nothing (see BlankPage.h); false when it cannot be rendered.
    virtual bool rendersBlank() = 0;
    // The loaded page rendered for OCR and read by the engine, whose languages are loaded.
    virtual PageOcrOutcome readByOcr(OcrEngine &engine) = 0;
};

// Opens the document of a command, or finds the one kept open for the same file (unchanged)
// and password; it stays valid until the next call.
class DocumentOpener
{
public:
    virtual ~DocumentOpener() = default;
    virtual std::variant<DocumentPages *, CommandOutcome> open(const ConverterCommand &command,
                                                               const struct stat &file) = 0;
};

// Runs one command, given as its arguments without the program name. `progress`, when set, is
// told the command's pages done after each page read by OCR.
CommandOutcome RunDocumentCommand(const std::vector<std::string> &arguments, DocumentOpener &opener, OcrEngine &ocr,
                                  const std::function<void(int pagesDone)> &progress);

// The failures of opening, as every converter tells them.
// A document the library could not read: the file cannot be opened, is no PDF, or is damaged.
CommandOutcome UnreadableFailure(const std::string &pdfPath);
// A document that needs a password: none was given, or the one given is wrong.
CommandOutcome PasswordFailure(const ConverterCommand &command);
CommandOutcome NoPagesFailure(const std::string &pdfPath);

// The password a document was opened with, as KeptDocumentKey compares it: no password and
// an empty one are different requests.
std::string PasswordKey(const ConverterCommand &command);
