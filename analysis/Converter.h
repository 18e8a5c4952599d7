#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// The converter program that turns a PDF into text: "pdftotext" beside the running
// program, or the program named by the environment variable TALLIVORN_CONVERTER.
QString ConverterPath();

// The converter's arguments: the password (when there is one) as owner password, then the
// PDF and the text file to write. Passed as a vector, so quotes and leading dashes in a
// password or a path reach the converter intact.
QStringList ConverterArguments(const QString &pdfPath, const QString &password,
                               const QString &textPath);

// Runs the converter on one PDF and waits for it. True when the text file exists afterwards.
// Whatever a failed converter left behind at textPath is removed.
bool ConvertPdf(const QString &pdfPath, const QString &password, const QString &textPath,
                const std::function<bool()> &keepWaiting = {});

// The message shown when a file yields no text file.
QString UnreadableFileMessage(const QString &pdfPath);
