#pragma once

#include "converter/CommandLine.h"
#include "converter/DocumentFile.h"
#include "converter/OcrEngine.h"

#include <sys/stat.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace poppler {
class document;
}

// The document the converter opened last, kept open for the next command: the page ranges
// of one long PDF are converted one after another by the same converter, and each would
// otherwise read the whole document again.
class OpenDocument
{
public:
    OpenDocument();
    ~OpenDocument();

    // The document for this file and password if it is the one kept open and the file has not
    // changed since; null otherwise.
    poppler::document *find(const std::string &path, const struct stat &file, const std::string &password) const;
    // Reads the document from the file mapped into memory (see FileMapping). Null when the
    // file cannot be read.
    std::unique_ptr<poppler::document> load(const std::string &path);
    void keep(std::unique_ptr<poppler::document> document, const std::string &path, const struct stat &file,
              const std::string &password);
    void clear();

private:
    FileMapping m_mapping; // the document reads from it, so it goes after the document
    std::unique_ptr<poppler::document> m_document;
    KeptDocumentKey m_key;
};

// What a converter keeps from one command to the next.
struct ConverterSession
{
    OpenDocument opened;
    OcrEngine ocr; // loaded at the first page that needs it
    // Told the command's pages done after each page read by OCR; --serve writes it out.
    std::function<void(int pagesDone)> progress;
};

// Runs one converter command, given as its arguments without the program name.
CommandOutcome RunCommand(const std::vector<std::string> &arguments, ConverterSession &session);
