#pragma once

#include "counting/CountOptions.h"
#include "counting/PageRanges.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class QProcess;

// The converter program that turns a PDF into text: "pdftotext" among the program's helper
// programs, or the program named by the environment variable TALLIVORN_CONVERTER; for MuPDF
// "pdftotext-mupdf", or TALLIVORN_MUPDF_CONVERTER.
QString ConverterPath(TextEngine engine = TextEngine::Poppler);

// "poppler" and "mupdf", as settings, partials and --engine name them; nothing for another name.
QString EngineName(TextEngine engine);
std::optional<TextEngine> EngineNamed(const QString &name);

// The converter's arguments: the password (when there is one) as owner password, the page
// range (when there is one; {0, 0} is the whole document), the OCR languages (when pages
// without text are read by OCR), then the PDF and the text file to write. Passed as a vector,
// so quotes and leading dashes in a password or a path reach the converter intact.
QStringList ConverterArguments(const QString &pdfPath, const QString &password, const QString &textPath,
                               PageRange pages = {}, const QString &ocrLanguages = {});

// One command for a converter started with "--serve": each argument's bytes (a path's own
// bytes, whatever they are) ended by a NUL, and one more NUL after the last. Empty when an
// argument is empty or holds a NUL, which the command could not carry.
QByteArray ServeCommand(const QStringList &arguments);

// The arguments that make the converter print the PDF's page count.
QStringList PageCountArguments(const QString &pdfPath, const QString &password);

// The message shown when a file yields no text file.
QString UnreadableFileMessage(const QString &pdfPath);

// The OCR languages the converter's Tesseract has data for ("eng", "deu", ...), sorted; empty
// when it cannot tell.
QStringList ConverterOcrLanguages(TextEngine engine = TextEngine::Poppler);

// The first language of a "eng+deu" list that is not installed; empty when all are.
QString MissingOcrLanguage(const QString &languages, const QStringList &installed);
// "the OCR language 'deu' is not installed (apt install tesseract-ocr-deu)"
QString MissingOcrLanguageMessage(const QString &language);

// Asks the converter for the version of a library it runs with ("22.12.0"): its engine's
// (poppler's or MuPDF's), or with "--tesseract-version" Tesseract's, while the caller goes on
// with other work: the answer costs a program start.
class ConverterVersionQuery
{
public:
    explicit ConverterVersionQuery(TextEngine engine = TextEngine::Poppler, const QString &option = {});
    ~ConverterVersionQuery();
    ConverterVersionQuery(const ConverterVersionQuery &) = delete;
    ConverterVersionQuery &operator=(const ConverterVersionQuery &) = delete;

    // Waits for the answer (10 seconds at most); "unknown" when the converter does not say.
    QByteArray result();

private:
    std::unique_ptr<QProcess> m_converter;
};
