/*
 * Gets each listed file of a run into a text to count, and keeps what happened to each row in
 * vectors indexed by row. With PDF input every row goes to a ConversionQueue that converts several
 * files at once into a temporary work folder, and finished files are collected in list order; with
 * text input a regular file is used where it is, while a stream is copied into the work folder.
 * Each stage runs as a numbered step of RunSteps, with a pause before every row, and waiting on
 * converters yields to the host and throws RunCancelled once a stop is asked for. Texts that are
 * the pass's own copies are deleted by releaseText, unless takeWorkFolder hands the folder on.
 */
#include "ConversionPass.h"

#include "base/FileHelpers.h"
#include "base/LocalPath.h"
#include "base/RunFailure.h"
#include "base/UserInteraction.h"
#include "conversion/ConversionQueue.h"
#include "conversion/Converter.h"
#include "run/RunHost.h"
#include "run/RunSteps.h"
#include "run/RunTexts.h"

#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <unistd.h>

namespace {

int percentOf(double done, double total)
{
    return total > 0 ? int(std::nearbyint(done / total * 100.0)) : 0;
}

} // namespace

ConversionPass::ConversionPass(RunHost &host, RunSteps &steps, InputKind input)
    : m_host(host)
    , m_steps(steps)
    , m_input(input)
{
}

// The converters end before their folder goes.
ConversionPass::~ConversionPass()
{
    m_conversions.reset();
    m_workFolder.reset();
}

void ConversionPass::run()
{
    const int rows = m_host.fileCount();
    // Every vector gets one entry per row, so a row that is skipped or fails can still be looked
    // up by its index.
    m_textPaths.assign(std::size_t(rows), QString());
    m_listedPaths.assign(std::size_t(rows), QString());
    // With PDF input every text is a conversion in the work folder, so every row's text is the
    // pass's own.
    m_ownTexts.assign(std::size_t(rows), m_input == InputKind::Pdf);
    m_problems.assign(std::size_t(rows), QString());
    m_blankPages.assign(std::size_t(rows), PageList());
    m_ocrPages.assign(std::size_t(rows), PageList());
    m_ocrFailures.assign(std::size_t(rows), {});
    if (m_input == InputKind::Pdf) {
        m_steps.step(300, [this] {
            if (makeWorkFolder()) {
                // A converter count below 1 from the host still gives one converter.
                m_conversions = std::make_unique<ConversionQueue>(std::max(1, m_host.converterCount()),
                                                                  ConversionQueue::DefaultSplitFileSize,
                                                                  m_host.countOptions().engine);
                m_conversions->setOcrLanguages(m_host.countOptions().ocrLanguages);
                m_host.conversionProgress({0, m_host.fileCount(), 0});
            }
        });
    }
    for (int row = 0; row < rows; ++row) {
        m_steps.pause();
        m_steps.step(320, [this] { m_host.setBusy(true); });
        QString path;
        // A row whose path could not be read keeps an empty listed path and no text.
        if (!m_steps.step(330, [&] { path = m_host.fileAt(row); }))
            continue;
        m_listedPaths[std::size_t(row)] = path;
        m_steps.step(340, [&] {
            if (m_input == InputKind::Text)
                readTextRow(row, path);
            else
                convertRow(row, path);
        });
    }
    // Once every row is queued, the pass waits until the queue is idle and takes the last outcomes
    // before the converters are ended.
    while (m_conversions && !m_conversions->isIdle())
        m_steps.step(350, [this] { waitForConversions(); });
    m_steps.step(360, [this] { takeConvertedFiles(); });
    m_conversions.reset();
}

// The run's private folder for converted texts, in the system's temporary folder.
bool ConversionPass::makeWorkFolder()
{
    // A folder already made is used again: readTextRow calls this for every stream row.
    if (m_workFolder && m_workFolder->isValid())
        return true;
    m_workFolder = std::make_unique<QTemporaryDir>(RunFolderPattern());
    if (!m_workFolder->isValid())
        throw RunFailure(QStringLiteral("Cannot create a temporary folder: ") + m_workFolder->errorString());
    // Returns true or throws; it never returns false.
    return true;
}

void ConversionPass::convertRow(int row, const QString &path)
{
    QString password;
    if (m_host.promptForPasswords()) {
        // Every earlier file's outcome is told before the next question, just as when the
        // files convert one after another.
        while (m_conversions && !m_conversions->isIdle())
            waitForConversions();
        takeConvertedFiles();
        password = m_host.interaction().inputText(
            QStringLiteral("Input Password"),
            QStringLiteral("Enter password for file (") + DisplayedPath(path) + QStringLiteral("): ")
                + QLatin1String("\r\n")
                + QStringLiteral("Note: Leave this box blank if file is not password protected"));
    }
    // Without a queue, which only step 300 creates, every PDF row is recorded as unwritable, with
    // the folder's error when a folder exists.
    if (!m_conversions) {
        fileFailed(row, path,
                   {ConversionFailure::Reason::CannotWrite, m_workFolder ? m_workFolder->errorString() : QString()});
        return;
    }
    // Converters work side by side, one a processor, while the window waits for them; a new
    // file starts only when a converter is free.
    while (!m_conversions->hasRoom())
        waitForConversions();
    // One text file per row: the same PDF listed twice, or report.pdf beside report.PDF,
    // never share a text file.
    const QString textPath = m_workFolder->filePath(QString::number(row + 1) + QLatin1String(".txt"));
    m_conversions->add(row, path, password, textPath);
}

void ConversionPass::readTextRow(int row, const QString &path)
{
    const bool standardInput = path == QLatin1String("-");
    QFile input;
    // "-" is standard input; DontCloseHandle leaves that descriptor open when the QFile closes.
    const int fd = standardInput ? STDIN_FILENO : OpenForReading(path);
    const bool opened = fd >= 0
                        && input.open(fd, QIODevice::ReadOnly,
                                      standardInput ? QFileDevice::DontCloseHandle : QFileDevice::AutoCloseHandle);
    if (!opened) {
        fileFailed(row, path, {ConversionFailure::Reason::CannotOpen, QString::fromLocal8Bit(std::strerror(errno))});
    } else if (!standardInput && IsRegularFile(path)) {
        m_textPaths[std::size_t(row)] = path;
    } else {
        // A stream is read to its end into the run's folder, then counted like a file.
        makeWorkFolder();
        const QString copyPath = m_workFolder->filePath(QString::number(row + 1) + QLatin1String(".txt"));
        QFile copy(copyPath);
        if (!copy.open(QIODevice::WriteOnly))
            throw RunFailure(copy.errorString());
        m_textPaths[std::size_t(row)] = copyPath;
        // The copy is the pass's own, so releaseText deletes it once it is counted.
        m_ownTexts[std::size_t(row)] = true;
        QByteArray chunk(1 << 16, Qt::Uninitialized);
        // A read of 0 ends the stream; a negative one marks the row failed and clears its path, so
        // it has no text to count.
        for (qint64 n; (n = input.read(chunk.data(), chunk.size())) != 0;) {
            if (n < 0) {
                fileFailed(row, path, {ConversionFailure::Reason::CannotOpen, input.errorString()});
                m_textPaths[std::size_t(row)].clear();
                break;
            }
            if (copy.write(chunk.constData(), n) != n)
                throw RunFailure(copy.errorString());
            // The run can pause between chunks of 64 KiB.
            m_steps.pause();
        }
    }
    // Progress goes by rows read: the third of 12 files gives 25%.
    m_steps.step(310, [&] { showProgress(row + 1); });
}

void ConversionPass::waitForConversions()
{
    // The callback lets the host handle its events and stops the wait once a stop is asked for; a
    // stop is checked once more after the wait.
    const bool goOn = m_conversions->waitForConverter([this] {
        m_host.yield();
        return !m_host.stopRequested();
    });
    if (!goOn || m_host.stopRequested())
        throw RunCancelled();
    m_steps.step(310, [this] { showProgress(m_conversions->filesDone(), m_conversions->pagesDone()); });
    takeConvertedFiles();
}

// Outcomes are told in list order: a file's message waits for every earlier file.
void ConversionPass::takeConvertedFiles()
{
    while (m_conversions) {
        const std::optional<ConvertedFile> file = m_conversions->takeFinished();
        if (!file)
            break;
        // An empty text path marks a failed conversion; its page lists are stored all the same.
        if (file->textPath.isEmpty())
            fileFailed(file->row, file->pdfPath, file->failure);
        else
            m_textPaths[std::size_t(file->row)] = file->textPath;
        m_blankPages[std::size_t(file->row)] = file->blankPages;
        m_ocrPages[std::size_t(file->row)] = file->ocrPages;
        m_ocrFailures[std::size_t(file->row)] = file->ocrFailures;
    }
}

// The bar moves with the files (and the pages of split files, and those read by OCR)
// converted, and only when its value changes; the host hears of every step.
void ConversionPass::showProgress(double filesDone, std::int64_t pagesDone)
{
    m_host.conversionProgress({filesDone, m_host.fileCount(), pagesDone});
    // Rounded to the nearest percent: 1 file of 3 gives 33. With m_progress starting at -1, the
    // first call always sets the bar.
    const int percent = percentOf(filesDone, m_host.fileCount());
    if (percent != m_progress) {
        m_progress = percent;
        m_host.setProgress(percent);
    }
}

void ConversionPass::fileFailed(int row, const QString &path, const ConversionFailure &failure)
{
    // The reason is kept as text for the report of the files that were not counted.
    m_problems[std::size_t(row)] = FailureReason(failure);
    m_host.reportUnreadable(row, path, failure);
}

void ConversionPass::releaseText(int row)
{
    // Texts handed in by the user are never deleted.
    if (m_ownTexts[std::size_t(row)])
        KillFile(m_textPaths[std::size_t(row)]);
}

std::unique_ptr<QTemporaryDir> ConversionPass::takeWorkFolder()
{
    // After this the pass holds no folder, so its destructor leaves the texts in place.
    return std::move(m_workFolder);
}
