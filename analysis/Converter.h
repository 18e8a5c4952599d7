#pragma once

#include "RunAndWait.h"

#include <QString>
#include <QStringList>

#include <functional>

// The converter program that turns a PDF into text: "pdftotext" among the program's helper
// programs, or the program named by the environment variable TALLIVORN_CONVERTER.
QString ConverterPath();

// The converter's arguments: the password (when there is one) as owner password, then the
// PDF and the text file to write. Passed as a vector, so quotes and leading dashes in a
// password or a path reach the converter intact.
QStringList ConverterArguments(const QString &pdfPath, const QString &password,
                               const QString &textPath);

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

private:
    QString m_pdfPath;
    QString m_textPath;
    ChildProcess m_converter;
};

// The message shown when a file yields no text file.
QString UnreadableFileMessage(const QString &pdfPath);
