#include "Converter.h"

#include "FileHelpers.h"
#include "ProgramPaths.h"

#include <QFileInfo>

QString ConverterPath()
{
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

Conversion::Conversion(const QString &pdfPath, const QString &password, const QString &textPath)
    : m_pdfPath(pdfPath)
    , m_textPath(textPath)
    , m_converter(ConverterPath(), ConverterArguments(pdfPath, password, textPath))
{
}

bool Conversion::finish(const std::function<bool()> &keepWaiting)
{
    const int exitCode = m_converter.wait(keepWaiting);
    // The text file lies in the run's own folder, so removing a partial one is always safe.
    if (exitCode != 0) {
        KillFile(m_textPath);
        m_failure = ConverterFailure(exitCode, m_converter.messages(), ConverterPath(), m_converter.startFailure());
    }
    return QFileInfo(m_textPath).isFile();
}

QString UnreadableFileMessage(const QString &pdfPath)
{
    return QLatin1String("This file could not be read: ") + QLatin1String("\r\r") + pdfPath
        + QLatin1String("\r\r")
        + QLatin1String("This file could be password protected or in an unsupported PDF format.");
}
