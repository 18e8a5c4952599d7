#include "ConversionQueue.h"

#include "base/FileHelpers.h"
#include "base/LocalPath.h"
#include "conversion/ConverterWorker.h"

#include "converter/ServeProtocol.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <optional>
#include <sys/stat.h>

namespace {

// What tells one version of a file from the next: a file saved again, or replaced by
// another, has another inode, size or modification time.
struct FileVersion
{
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified = {};

    bool operator==(const FileVersion &other) const
    {
        return device == other.device && inode == other.inode && size == other.size
               && modified.tv_sec == other.modified.tv_sec && modified.tv_nsec == other.modified.tv_nsec;
    }
};

std::optional<FileVersion> VersionOf(const QString &path)
{
    struct stat info;
    if (stat(LocalBytesFromPath(path).constData(), &info) != 0)
        return std::nullopt;
    return FileVersion{info.st_dev, info.st_ino, info.st_size, info.st_mtim};
}

} // namespace

struct ConversionQueue::File
{
    int row = -1;
    QString pdfPath;
    QString password;
    QString textPath;
    qint64 size = 0;                         // in bytes
    int pages = 0;                           // known only for a file whose page count was asked
    std::vector<PageRange> ranges;           // empty for a file converted whole
    std::vector<bool> converted;             // by range
    std::vector<ConversionNotes> rangeNotes; // what the converter told of each range's pages
    PageList blank;                          // of the whole file
    PageList ocr;
    std::vector<PageProblem> ocrFailures;
    double shareDone = 0;               // of the file, already counted in filesDone
    std::optional<FileVersion> version; // of a file that may be split, before its page count
    bool finished = false;
    bool failed = false;
    ConversionFailure failure;

    // Takes what the converter told of the next pages: the whole file's, or a range's.
    void addNotes(const ConversionNotes &notes);
};

struct ConversionQueue::Worker
{
    explicit Worker(const QString &program)
        : converter(program)
    {
    }

    ConverterWorker converter;
    std::optional<Task> task;
    QString lastPdf; // the document the converter holds open
};

namespace {

QString RangeTextPath(const QString &textPath, std::size_t range)
{
    return textPath + QLatin1Char('.') + QString::number(range + 1);
}

// Appends the file at `from` to `to`; the system's reason when that fails.
QString Append(QFile &to, const QString &from)
{
    QFile part(from);
    if (!part.open(QIODevice::ReadOnly))
        return part.errorString();
    while (!part.atEnd()) {
        const QByteArray chunk = part.read(1 << 20);
        if (chunk.isEmpty() && part.error() != QFileDevice::NoError)
            return part.errorString();
        if (to.write(chunk) != chunk.size())
            return to.errorString();
    }
    return {};
}

// The notes of a conversion's answer; an answer that tells none in a form this program knows
// has none, as the answers of converters before blank pages were told.
ConversionNotes NotesOf(const QByteArray &answer)
{
    return ParseConversionNotes(std::string_view(answer.constData(), std::size_t(answer.size())))
        .value_or(ConversionNotes());
}

void AddSpans(PageList &pages, const std::vector<PageSpan> &spans)
{
    for (const auto &[first, last] : spans) {
        for (int page = first; page <= last; ++page)
            AddPage(pages, page);
    }
}

} // namespace

void ConversionQueue::File::addNotes(const ConversionNotes &notes)
{
    AddSpans(blank, notes.blank);
    AddSpans(ocr, notes.ocr);
    for (const auto &[page, why] : notes.ocrFailed)
        ocrFailures.push_back({page, QString::fromStdString(why)});
}

std::vector<PageRange> SplitPages(int pages, int converters, bool ocr)
{
    const int minimumPages = ocr ? ConversionQueue::OcrSplitMinimumPages : ConversionQueue::SplitMinimumPages;
    const int minimumRange = ocr ? ConversionQueue::OcrMinimumRangePages : ConversionQueue::MinimumRangePages;
    if (converters < 2 || pages < minimumPages)
        return {};
    std::vector<PageRange> ranges;
    const int shares = 2 * converters;
    for (int first = 1; first <= pages;) {
        const int left = pages - first + 1;
        int size = std::max(minimumRange, (left + shares - 1) / shares);
        // A few pages at the end go with the range before them.
        if (left - size < minimumRange / 2)
            size = left;
        ranges.push_back({first, first + size - 1});
        first += size;
    }
    return ranges;
}

ConversionQueue::ConversionQueue(int converters, qint64 splitFileSize, TextEngine engine)
    : m_converters(std::max(1, converters))
    , m_program(ConverterPath(engine))
    , m_splitFileSize(splitFileSize)
{
    for (int i = 0; i < m_converters; ++i)
        m_workers.push_back(std::make_unique<Worker>(m_program));
}

ConversionQueue::~ConversionQueue() = default;

bool ConversionQueue::hasRoom() const
{
    return m_waiting.empty() && std::any_of(m_workers.begin(), m_workers.end(), [](const auto &w) { return !w->task; });
}

bool ConversionQueue::isIdle() const
{
    return m_waiting.empty() && std::none_of(m_workers.begin(), m_workers.end(), [](const auto &w) { return w->task; });
}

void ConversionQueue::add(int row, const QString &pdfPath, const QString &password, const QString &textPath)
{
    auto file = std::make_unique<File>();
    file->row = row;
    file->pdfPath = pdfPath;
    file->password = password;
    file->textPath = textPath;
    file->size = FileSizeOf(pdfPath);
    const bool mayBeLong = m_converters > 1 && file->size >= m_splitFileSize;
    if (mayBeLong)
        file->version = VersionOf(pdfPath);
    m_waiting.push_back({file.get(), mayBeLong ? Job::PageCount : Job::Whole});
    m_files.push_back(std::move(file));
    startWaiting();
}

// A free converter, the one that holds the file's document open if it is free.
ConversionQueue::Worker *ConversionQueue::freeWorkerFor(const File &file) const
{
    Worker *free = nullptr;
    for (const auto &worker : m_workers) {
        if (worker->task)
            continue;
        if (worker->lastPdf == file.pdfPath)
            return worker.get();
        if (!free)
            free = worker.get();
    }
    return free;
}

void ConversionQueue::startWaiting()
{
    while (!m_waiting.empty()) {
        Worker *worker = freeWorkerFor(*m_waiting.front().file);
        if (!worker)
            return;
        const Task task = m_waiting.front();
        m_waiting.pop_front();
        const File &file = *task.file;
        QStringList arguments;
        switch (task.job) {
        case Job::Whole:
            arguments = ConverterArguments(file.pdfPath, file.password, file.textPath, {}, m_ocrLanguages);
            break;
        case Job::PageCount:
        case Job::Opening:
            arguments = PageCountArguments(file.pdfPath, file.password);
            break;
        case Job::Range:
            arguments = ConverterArguments(file.pdfPath, file.password, RangeTextPath(file.textPath, task.range),
                                           file.ranges[task.range], m_ocrLanguages);
            break;
        }
        worker->task = task;
        worker->lastPdf = file.pdfPath;
        worker->converter.submit(arguments);
        // Converters with nothing else to do open a long file's document while its page count
        // is asked for, so that all start on its ranges at once.
        if (task.job == Job::PageCount && m_waiting.empty()) {
            while (Worker *idle = freeWorkerFor(file)) {
                idle->task = Task{task.file, Job::Opening};
                idle->lastPdf = file.pdfPath;
                idle->converter.submit(arguments);
            }
        }
    }
}

bool ConversionQueue::waitForConverter(const std::function<bool()> &keepWaiting)
{
    if (isIdle())
        return true;
    std::vector<ConverterWorker *> converters;
    for (const auto &worker : m_workers)
        converters.push_back(&worker->converter);
    const int answered = ConverterWorker::waitForAny(converters, keepWaiting);
    if (answered < 0)
        return false;
    Worker &worker = *m_workers[std::size_t(answered)];
    worker.converter.takeProgress();
    if (!worker.converter.hasAnswered())
        return true; // pages read by OCR, and more to come
    handle(worker);
    startWaiting();
    return true;
}

void ConversionQueue::handle(Worker &answered)
{
    const Task task = *answered.task;
    answered.task.reset();
    ConverterWorker &converter = answered.converter;
    const int exitCode = converter.takeResult();
    if (task.job == Job::Opening) {
        // Whatever went wrong is told by the file's own page count.
        if (exitCode != 0)
            answered.lastPdf.clear();
        return;
    }
    File &file = *task.file;
    if (exitCode != 0) {
        // A converter that crashed or did not start holds no document.
        if (exitCode < 0)
            answered.lastPdf.clear();
        fail(file, ConverterFailure(exitCode, converter.answer(), m_program, converter.startFailure()));
        return;
    }
    switch (task.job) {
    case Job::Whole:
        takeNotes(file, converter.answer(), 0);
        if (QFileInfo(file.textPath).isFile())
            finish(file);
        else
            fail(file, {ConversionFailure::Reason::CannotWrite, QStringLiteral("the converter wrote no text file")});
        break;
    case Job::PageCount:
        planRanges(file, converter.answer());
        break;
    case Job::Range:
        takeNotes(file, converter.answer(), task.range);
        rangeConverted(file, task.range);
        break;
    case Job::Opening:
        break;
    }
}

void ConversionQueue::planRanges(File &file, const QByteArray &pageCount)
{
    bool isNumber = false;
    const int pages = pageCount.trimmed().toInt(&isNumber);
    if (isNumber && pages > 0)
        file.pages = pages;
    // A scan holds a picture a page, text a few kilobytes: only a file of large pages is
    // split as one whose every page may take a second of OCR.
    const bool mayBeScan = !m_ocrLanguages.isEmpty() && pages > 0 && file.size / pages >= OcrSplitPageSize;
    file.ranges = isNumber ? SplitPages(pages, m_converters, mayBeScan) : std::vector<PageRange>{};
    // Its ranges go first, so the file is done before the next one starts.
    if (file.ranges.empty()) {
        m_waiting.push_front({&file, Job::Whole});
        return;
    }
    file.converted.assign(file.ranges.size(), false);
    file.rangeNotes.assign(file.ranges.size(), {});
    for (std::size_t range = file.ranges.size(); range-- > 0;)
        m_waiting.push_front({&file, Job::Range, range});
}

void ConversionQueue::rangeConverted(File &file, std::size_t range)
{
    if (!QFileInfo(RangeTextPath(file.textPath, range)).isFile()) {
        fail(file, {ConversionFailure::Reason::CannotWrite, QStringLiteral("the converter wrote no text file")});
        return;
    }
    file.converted[range] = true;
    const double share = double(file.ranges[range].last - file.ranges[range].first + 1) / file.pages;
    file.shareDone += share;
    m_filesDone += share;
    if (std::find(file.converted.begin(), file.converted.end(), false) != file.converted.end())
        return;

    // The ranges are of one document only if the file did not change while they converted;
    // otherwise it is converted again, whole, as it is now.
    if (VersionOf(file.pdfPath) != file.version) {
        for (std::size_t each = 0; each < file.ranges.size(); ++each)
            KillFile(RangeTextPath(file.textPath, each));
        file.ranges.clear();
        file.converted.clear();
        file.rangeNotes.clear();
        m_waiting.push_front({&file, Job::Whole});
        return;
    }

    // Joined into the first range's text, which then takes the file's name.
    QFile joined(RangeTextPath(file.textPath, 0));
    QString problem;
    if (!joined.open(QIODevice::WriteOnly | QIODevice::Append))
        problem = joined.errorString();
    for (std::size_t next = 1; problem.isEmpty() && next < file.ranges.size(); ++next) {
        problem = Append(joined, RangeTextPath(file.textPath, next));
        KillFile(RangeTextPath(file.textPath, next));
    }
    if (problem.isEmpty() && !joined.flush())
        problem = joined.errorString();
    joined.close();
    if (problem.isEmpty() && !QFile::rename(joined.fileName(), file.textPath))
        problem = joined.errorString();
    // The ranges follow one another, so their lists joined are the file's, in page order.
    for (const ConversionNotes &notes : file.rangeNotes)
        file.addNotes(notes);
    if (problem.isEmpty())
        finish(file);
    else
        fail(file, {ConversionFailure::Reason::CannotWrite, problem});
}

void ConversionQueue::fail(File &file, const ConversionFailure &failure)
{
    file.failed = true;
    file.failure = failure;
    // The other ranges of a file that cannot be read are of no use: ended at once.
    for (const auto &worker : m_workers) {
        if (worker->task && worker->task->file == &file) {
            worker->converter.stop();
            worker->task.reset();
            worker->lastPdf.clear();
        }
    }
    std::erase_if(m_waiting, [&](const Task &task) { return task.file == &file; });
    KillFile(file.textPath);
    for (std::size_t range = 0; range < file.ranges.size(); ++range)
        KillFile(RangeTextPath(file.textPath, range));
    finish(file);
}

void ConversionQueue::finish(File &file)
{
    file.finished = true;
    // The range shares may add up to a hair over one; progress never goes back.
    m_filesDone += std::max(0.0, 1.0 - file.shareDone);
    file.shareDone = 1.0;
}

std::optional<ConvertedFile> ConversionQueue::takeFinished()
{
    if (m_files.empty() || !m_files.front()->finished)
        return std::nullopt;
    const File &file = *m_files.front();
    ConvertedFile taken{file.row,
                        file.pdfPath,
                        file.failed ? QString() : file.textPath,
                        file.failure,
                        file.failed ? PageList() : file.blank,
                        file.failed ? PageList() : file.ocr,
                        file.failed ? std::vector<PageProblem>() : file.ocrFailures};
    m_files.pop_front();
    return taken;
}

void ConversionQueue::takeNotes(File &file, const QByteArray &answer, std::size_t range)
{
    ConversionNotes notes = NotesOf(answer);
    m_pagesDone += std::max(0, notes.pages);
    if (!file.ranges.empty()) {
        file.rangeNotes[range] = std::move(notes);
        return;
    }
    file.addNotes(notes);
}

double ConversionQueue::filesDone() const
{
    // The pages read so far of a file at work whose page count is known.
    double atWork = 0;
    for (const auto &worker : m_workers) {
        if (worker->task && worker->task->job != Job::Opening && worker->task->job != Job::PageCount
            && worker->task->file->pages > 0)
            atWork += double(worker->converter.pagesDone()) / worker->task->file->pages;
    }
    return m_filesDone + atWork;
}

std::int64_t ConversionQueue::pagesDone() const
{
    std::int64_t pages = m_pagesDone;
    for (const auto &worker : m_workers) {
        if (worker->task)
            pages += worker->converter.pagesDone();
    }
    return pages;
}
