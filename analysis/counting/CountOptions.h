#pragma once

#include <QString>

// What the listed files are: PDFs for the converter, or text files it already wrote.
enum class InputKind { Pdf, Text };

// The library a PDF's text is read with: poppler (exact, the default) or MuPDF (faster, its
// text close to poppler's but not the same to the byte).
enum class TextEngine { Poppler, Mupdf };

// What a count is: every choice that changes the totals or the table (the password and the
// table's print format do not). The main window's host and the command line fill it, the run
// and the scanner read it, and partials record and compare it.
struct CountOptions
{
    // "Give one count for all PDF files" or "Give separate counts for each PDF file". The
    // main window can have neither option chosen; the run then counts nothing.
    enum class Layout { Combined, PerFile, Neither };

    Layout layout = Layout::Combined;
    bool ignoreCase = true;
    InputKind input = InputKind::Pdf;
    // A word in every language (UnicodeWords) instead of a token's ASCII letters.
    bool unicodeWords = false;
    // The languages that pages without text are read in by OCR, as Tesseract names them
    // ("eng+deu"); empty when they are not read.
    QString ocrLanguages;
    TextEngine engine = TextEngine::Poppler;

    bool readsByOcr() const { return !ocrLanguages.isEmpty(); }

    bool perFile() const { return layout == Layout::PerFile; }
    bool operator==(const CountOptions &) const = default;
};
