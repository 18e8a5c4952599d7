/*
 * Builds the converter's command lines and messages: where the converter program is, the arguments
 * for converting a PDF or counting its pages, the unreadable-file message, and ServeCommand, which
 * packs arguments into one NUL-separated byte block.
 */
#include "Converter.h"

#include "LocalPath.h"
#include "ProgramPaths.h"

QString ConverterPath()
{
    // An empty or unset variable falls back to the helper program.
    const QString fromEnvironment = qEnvironmentVariable("TALLIVORN_CONVERTER");
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    return ProgramPaths::HelperProgram(QStringLiteral("pdftotext"));
}

QStringList ConverterArguments(const QString &pdfPath, const QString &password,
                               const QString &textPath, PageRange pages)
{
    QStringList arguments;
    if (!password.isEmpty())
        arguments << QStringLiteral("-opw") << password;
    // Only a positive first page adds -f and -l; the last page is passed as given.
    if (pages.first > 0)
        arguments << QStringLiteral("-f") << QString::number(pages.first) << QStringLiteral("-l")
                  << QString::number(pages.last);
    arguments << QStringLiteral("--") << pdfPath << textPath;
    return arguments;
}

QStringList PageCountArguments(const QString &pdfPath, const QString &password)
{
    QStringList arguments{QStringLiteral("--page-count")};
    if (!password.isEmpty())
        arguments << QStringLiteral("-opw") << password;
    arguments << QStringLiteral("--") << pdfPath;
    return arguments;
}

QString UnreadableFileMessage(const QString &pdfPath)
{
    return QLatin1String("This file could not be read: ") + QLatin1String("\r\r") + pdfPath
        + QLatin1String("\r\r")
        + QLatin1String("This file could be password protected or in an unsupported PDF format.");
}

// Each argument becomes its local bytes followed by NUL, and one more NUL ends the block, so {"a",
// "b"} gives a, NUL, b, NUL, NUL. An argument with no bytes or with a NUL inside makes the whole
// result empty, since it could not be told apart from a separator or the end.
QByteArray ServeCommand(const QStringList &arguments)
{
    QByteArray command;
    for (const QString &argument : arguments) {
        const QByteArray bytes = LocalBytesFromPath(argument);
        if (bytes.isEmpty() || bytes.contains('\0'))
            return {};
        command += bytes + '\0';
    }
    return command + '\0';
}
