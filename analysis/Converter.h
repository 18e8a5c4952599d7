#pragma once

#include "ConversionFailure.h"
#include "RunAndWait.h"

#include <QString>
#include <QStringList>

#include <functional>

// The converter program that turns a PDF into text: "pdftotext" among the program's helper
// programs, or the program named by the environment variable TALLIVORN_CONVERTER.
QString ConverterPath();

// Pages first to last, counted from 1 and both included; {0, 0} is the whole document.
struct PageRange
{
    int first = 0;
    int last = 0;
};

// The converter's arguments: the password (when there is one) as owner password, the page
// range (when there is one), then the PDF and the text file to write. Passed as a vector, so
// quotes and leading dashes in a password or a path reach the converter intact.
QStringList ConverterArguments(const QString &pdfPath, const QString &password,
                               const QString &textPath, PageRange pages = {});

// The arguments that make the converter print the PDF's page count.
QStringList PageCountArguments(const QString &pdfPath, const QString &password);

// The converter at work on one PDF. Started at once; several can work side by side.
class Conversion
{
public:
    Conversion(const QString &pdfPath, const QString &password, const QString &textPath);

    // Waits for the converter to end. True when the text file exists afterwards; whatever a
    // failed converter left behind at the text path is removed.
    bool finish(const std::function<bool()> &keepWaiting = {});

    const QString &pdfPath() const { return m_pdfPath; }
    const QString &textPath() const { return m_textPath; }
    // Why finish() gave false.
    const ConversionFailure &failure() const { return m_failure; }

private:
    QString m_pdfPath;
    QString m_textPath;
    ChildProcess m_converter;
    ConversionFailure m_failure;
};

// The message shown when a file yields no text file.
QString UnreadableFileMessage(const QString &pdfPath);
