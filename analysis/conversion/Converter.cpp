/*
 * Builds the command lines for the PDF-to-text converter and also runs it directly for short
 * queries. The program's path comes from an environment variable or the helper programs. Arguments
 * for a conversion or a page count are assembled here and can be encoded into one serve command.
 * Short-lived processes list the OCR languages and report library versions. ConverterVersionQuery
 * starts its process in the constructor so the caller can go on working; result() then waits, and
 * the destructor kills a process still running.
 */
#include "Converter.h"

#include "base/LocalPath.h"
#include "base/ProgramPaths.h"
#include "converter/ServeProtocol.h"

#include <QProcess>

#include <algorithm>

QString ConverterPath(TextEngine engine)
{
    const bool mupdf = engine == TextEngine::Mupdf;
    // A variable that is set but empty counts as unset, so the helper program is used.
    QString fromEnvironment = qEnvironmentVariable(mupdf ? "TALLIVORN_MUPDF_CONVERTER" : "TALLIVORN_CONVERTER");
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    return ProgramPaths::HelperProgram(mupdf ? QStringLiteral("pdftotext-mupdf") : QStringLiteral("pdftotext"));
}

QString EngineName(TextEngine engine)
{
    return engine == TextEngine::Mupdf ? QStringLiteral("mupdf") : QStringLiteral("poppler");
}

std::optional<TextEngine> EngineNamed(const QString &name)
{
    if (name == QLatin1String("poppler"))
        return TextEngine::Poppler;
    if (name == QLatin1String("mupdf"))
        return TextEngine::Mupdf;
    return std::nullopt;
}

QStringList ConverterArguments(const QString &pdfPath, const QString &password, const QString &textPath,
                               PageRange pages, const QString &ocrLanguages)
{
    QStringList arguments;
    if (!password.isEmpty())
        arguments << QStringLiteral("-opw") << password;
    // A first page of 0, as in the default {0, 0}, means the whole document and passes no -f or
    // -l; for example {51, 100} gives "-f 51 -l 100".
    if (pages.first > 0)
        arguments << QStringLiteral("-f") << QString::number(pages.first) << QStringLiteral("-l")
                  << QString::number(pages.last);
    if (!ocrLanguages.isEmpty())
        arguments << QStringLiteral("-ocr") << ocrLanguages;
    // "--" ends the options, so a PDF or text path that begins with a dash is read as a file name.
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
    return QLatin1String("This file could not be read: ") + QLatin1String("\r\r") + pdfPath + QLatin1String("\r\r")
           + QLatin1String("This file could be password protected or in an unsupported PDF format.");
}

QByteArray ServeCommand(const QStringList &arguments)
{
    std::vector<std::string> encoded;
    // Each argument becomes the local file system's bytes, so a path keeps its own bytes;
    // EncodeCommand then frames the list.
    for (const QString &argument : arguments)
        encoded.push_back(LocalBytesFromPath(argument).toStdString());
    return QByteArray::fromStdString(EncodeCommand(encoded));
}

QStringList ConverterOcrLanguages(TextEngine engine)
{
    QProcess converter;
    converter.setStandardInputFile(QProcess::nullDevice());
    converter.setStandardErrorFile(QProcess::nullDevice());
    converter.start(ConverterPath(engine), {QStringLiteral("--ocr-languages")});
    // A converter that has not ended after 30 seconds, crashed or exited non-zero gives an empty
    // list; it is killed and waited for so that no process outlives the call.
    if (!converter.waitForFinished(30000) || converter.exitStatus() != QProcess::NormalExit
        || converter.exitCode() != 0) {
        converter.kill();
        converter.waitForFinished();
        return {};
    }
    QStringList languages;
    // The converter prints one language a line; blank lines are skipped and the whitespace around
    // each name is dropped.
    for (const QByteArray &line : converter.readAllStandardOutput().split('\n')) {
        if (!line.trimmed().isEmpty())
            languages << QString::fromUtf8(line.trimmed());
    }
    languages.sort();
    return languages;
}

QString MissingOcrLanguage(const QString &languages, const QStringList &installed)
{
    // Names must match exactly, case included; for example "eng+deu" with only "eng" installed
    // gives "deu".
    for (const QString &language : languages.split(QLatin1Char('+'))) {
        if (!installed.contains(language))
            return language;
    }
    return {};
}

QString MissingOcrLanguageMessage(const QString &language)
{
    // Debian names the data packages after Tesseract's codes, with "_" as "-" (chi_sim).
    QString package = language.toLower();
    package.replace(QLatin1Char('_'), QLatin1Char('-'));
    // For example "chi_sim" becomes the package name "chi-sim".
    return QStringLiteral("the OCR language '%1' is not installed (apt install tesseract-ocr-%2)")
        .arg(language, package);
}

ConverterVersionQuery::ConverterVersionQuery(TextEngine engine, const QString &option)
    : m_converter(std::make_unique<QProcess>())
{
    m_converter->setStandardInputFile(QProcess::nullDevice());
    m_converter->setStandardErrorFile(QProcess::nullDevice());
    // An empty option asks for the engine's own library version; any other option, such as
    // "--tesseract-version", is passed as given.
    const QString engineOption =
        engine == TextEngine::Mupdf ? QStringLiteral("--mupdf-version") : QStringLiteral("--poppler-version");
    m_converter->start(ConverterPath(engine), {option.isEmpty() ? engineOption : option});
}

ConverterVersionQuery::~ConverterVersionQuery()
{
    // The process is killed and waited for, so it is no longer running when the QProcess is
    // destroyed.
    if (m_converter->state() != QProcess::NotRunning) {
        m_converter->kill();
        m_converter->waitForFinished();
    }
}

QByteArray ConverterVersionQuery::result()
{
    QByteArray version;
    // It may well have ended already, while the caller's event loop ran.
    const bool ended = m_converter->state() == QProcess::NotRunning || m_converter->waitForFinished(10000);
    if (ended && m_converter->error() != QProcess::FailedToStart && m_converter->exitStatus() == QProcess::NormalExit
        && m_converter->exitCode() == 0) {
        version = m_converter->readAllStandardOutput().trimmed();
    }
    // Only a short answer of digits and dots is reported. A failed start, a timeout, a crash, a
    // non-zero exit or any other output gives "unknown".
    const bool plain =
        !version.isEmpty() && version.size() < 64
        && std::all_of(version.begin(), version.end(), [](char c) { return (c >= '0' && c <= '9') || c == '.'; });
    return plain ? version : QByteArrayLiteral("unknown");
}
