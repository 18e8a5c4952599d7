#pragma once

#include "counting/PageRanges.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>

class QProcess;

// The converter program that turns a PDF into text: "pdftotext" among the program's helper
// programs, or the program named by the environment variable TALLIVORN_CONVERTER.
QString ConverterPath();

// The converter's arguments: the password (when there is one) as owner password, the page
// range (when there is one; {0, 0} is the whole document), then the PDF and the text file to write. Passed as a vector, so
// quotes and leading dashes in a password or a path reach the converter intact.
QStringList ConverterArguments(const QString &pdfPath, const QString &password, const QString &textPath,
                               PageRange pages = {});

// One command for a converter started with "--serve": each argument's bytes (a path's own
// bytes, whatever they are) ended by a NUL, and one more NUL after the last. Empty when an
// argument is empty or holds a NUL, which the command could not carry.
QByteArray ServeCommand(const QStringList &arguments);

// The arguments that make the converter print the PDF's page count.
QStringList PageCountArguments(const QString &pdfPath, const QString &password);

// The message shown when a file yields no text file.
QString UnreadableFileMessage(const QString &pdfPath);

// Asks the converter for the version of poppler it runs with ("22.12.0") while the caller
// goes on with other work: the answer costs a program start.
class PopplerVersionQuery
{
public:
    PopplerVersionQuery();
    ~PopplerVersionQuery();
    PopplerVersionQuery(const PopplerVersionQuery &) = delete;
    PopplerVersionQuery &operator=(const PopplerVersionQuery &) = delete;

    // Waits for the answer (10 seconds at most); "unknown" when the converter does not say.
    QByteArray result();

private:
    std::unique_ptr<QProcess> m_converter;
};
