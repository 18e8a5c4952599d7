#include "Converter.h"

#include "FileHelpers.h"
#include "RunAndWait.h"

#include <QCoreApplication>
#include <QFileInfo>

QString ConverterPath()
{
    const QString fromEnvironment = qEnvironmentVariable("TALLIVORN_CONVERTER");
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    return QCoreApplication::applicationDirPath() + QLatin1String("/pdftotext");
}

QStringList ConverterArguments(const QString &pdfPath, const QString &password,
                               const QString &textPath)
{
    QStringList arguments;
    if (!password.isEmpty())
        arguments << QStringLiteral("-opw") << password;
    arguments << QStringLiteral("--") << pdfPath << textPath;
    return arguments;
}

bool ConvertPdf(const QString &pdfPath, const QString &password, const QString &textPath,
                const std::function<bool()> &keepWaiting)
{
    const int exitCode = RunAndWait(ConverterPath(), ConverterArguments(pdfPath, password, textPath),
                                    keepWaiting);
    // The text file lies in the run's own folder, so removing a partial one is always safe.
    if (exitCode != 0)
        KillFile(textPath);
    return QFileInfo(textPath).isFile();
}

QString UnreadableFileMessage(const QString &pdfPath)
{
    return QLatin1String("This file could not be read: ") + QLatin1String("\r\r") + pdfPath
        + QLatin1String("\r\r")
        + QLatin1String("This file could be password protected or in an unsupported PDF format.");
}
