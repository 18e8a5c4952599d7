#include "PreviewRunner.h"

#include "base/FileHelpers.h"
#include "base/RunFailure.h"
#include "conversion/Converter.h"
#include "counting/TextReader.h"

#include <QProcess>
#include <QTemporaryDir>

QStringList PreviewLines(const QString &text, int maxLines)
{
    QString plain = text;
    plain.remove(QLatin1Char('\r'));
    QStringList lines;
    if (plain.isEmpty())
        return lines;
    qsizetype from = 0;
    while (lines.size() < maxLines) {
        const qsizetype end = plain.indexOf(QLatin1Char('\n'), from);
        if (end < 0) {
            lines << plain.mid(from);
            break;
        }
        lines << plain.mid(from, end - from);
        from = end + 1;
    }
    return lines;
}

PreviewRunner::PreviewRunner(QObject *parent)
    : QObject(parent)
{
}

PreviewRunner::~PreviewRunner()
{
    cancel();
}

void PreviewRunner::start(const QString &pdfPath, TextEngine engine)
{
    cancel();
    m_pdfPath = pdfPath;
    m_engine = engine;
    m_text.clear();
    // Like the run's, never outside a temporary folder, even when TMPDIR names none.
    m_folder = std::make_unique<QTemporaryDir>(TemporaryPathPattern());
    if (!m_folder->isValid()) {
        finish();
        return;
    }
    convertPages(1, FirstPages);
}

void PreviewRunner::cancel()
{
    ++m_conversion;
    if (m_process) {
        m_process->disconnect(this);
        if (m_process->state() != QProcess::NotRunning) {
            m_process->kill();
            m_process->waitForFinished(-1);
        }
        m_process.reset();
    }
    m_folder.reset();
}

void PreviewRunner::convertPages(int first, int last)
{
    m_firstPage = first;
    m_lastPage = last;
    const QString textPath = m_folder->filePath(QStringLiteral("preview.txt"));
    QStringList arguments{QStringLiteral("-f"), QString::number(first), QStringLiteral("-l"), QString::number(last)};
    arguments << ConverterArguments(m_pdfPath, QString(), textPath);

    m_process = std::make_unique<QProcess>();
    QProcess *process = m_process.get();
    // A preview reports nothing, not even the converter's reasons.
    process->setStandardErrorFile(QProcess::nullDevice());
    // Queued, so the process is not deleted inside its own signal. The notice of a dropped
    // preview's converter may still be queued when the next one starts; its number tells.
    const quint64 conversion = ++m_conversion;
    connect(
        process, &QProcess::finished, this, [this, conversion] { converterEnded(conversion, true); },
        Qt::QueuedConnection);
    connect(
        process, &QProcess::errorOccurred, this,
        [this, conversion](QProcess::ProcessError error) {
            if (error == QProcess::FailedToStart)
                converterEnded(conversion, false);
        },
        Qt::QueuedConnection);
    // The command goes to a serving converter, not on its command line: the PDF's path then
    // reaches it with its own bytes, whatever they are. The converter ends with its input.
    process->start(ConverterPath(m_engine), {QStringLiteral("--serve")});
    process->write(ServeCommand(arguments));
    process->closeWriteChannel();
}

void PreviewRunner::converterEnded(quint64 conversion, bool started)
{
    if (conversion != m_conversion || !m_process)
        return; // a dropped preview's converter
    QProcess *process = m_process.get();
    // The answer to the one command: its exit status, a space and the converter's line.
    const bool converted = started && process->exitStatus() == QProcess::NormalExit && process->exitCode() == 0
                           && process->readAllStandardOutput().startsWith("0 ");
    m_process.release()->deleteLater();

    const QString textPath = m_folder->filePath(QStringLiteral("preview.txt"));
    QString pages;
    bool read = converted;
    if (converted) {
        try {
            pages = ReadTextFile(textPath);
        } catch (const RunFailure &) {
            read = false;
        }
    }
    KillFile(textPath);
    if (!read) {
        finish();
        return;
    }
    m_text += pages;
    // The converter ends every page with a form feed: fewer of them than pages asked for
    // means the document has ended.
    const int pagesAsked = m_lastPage - m_firstPage + 1;
    if (m_text.count(QLatin1Char('\n')) >= MaxLines || pages.count(QLatin1Char('\f')) < pagesAsked) {
        finish();
        return;
    }
    // As many pages again as were read so far: few calls even when pages hold few lines.
    convertPages(m_lastPage + 1, 2 * m_lastPage);
}

void PreviewRunner::finish()
{
    const QStringList lines = PreviewLines(m_text, MaxLines);
    m_text.clear();
    m_folder.reset();
    emit finished(lines);
}
