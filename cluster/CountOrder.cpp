/*
 * Orders (word, count) rows by count from smallest to largest within a memory budget, keeping the
 * order of arrival among equal counts. add packs each word into one shared string, with an entry
 * holding its count, offset and length. When the next word would pass the budget, spill
 * radix-sorts the buffer and writes it to a run file in a temporary folder made on first need.
 * finish either sorts the buffer and hands it to the sink, or merges the runs in rounds of at most
 * fanIn neighbours and then merges those into the sink. The first failure is kept in m_error and
 * makes finish return false.
 */
#include "CountOrder.h"

#include "base/FileHelpers.h"

#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <limits>
#include <queue>

namespace {

// Every entry costs itself and its place in the sort's second array.
constexpr std::size_t EntryCost = 2 * 16;
// Each run file gets a stdio buffer of 256 KiB, for writing and for reading.
constexpr std::size_t RunBufferSize = 256 << 10;

// A run file: for each word its count (8 bytes), its length (4 bytes), then its letters.
class RunWriter
{
public:
    explicit RunWriter(const QString &path)
        : m_file(std::fopen(QFile::encodeName(path).constData(), "wb"))
    {
        if (m_file)
            std::setvbuf(m_file, nullptr, _IOFBF, RunBufferSize);
    }
    ~RunWriter()
    {
        if (m_file)
            std::fclose(m_file);
    }
    bool isOpen() const { return m_file != nullptr; }
    // Count and length go out as raw host-order bytes, read back only by RunReader; write errors
    // surface in close through ferror.
    void write(std::string_view word, std::uint64_t count)
    {
        const auto length = std::uint32_t(word.size());
        std::fwrite(&count, sizeof count, 1, m_file);
        std::fwrite(&length, sizeof length, 1, m_file);
        std::fwrite(word.data(), 1, word.size(), m_file);
    }
    bool close()
    {
        const bool ok = std::ferror(m_file) == 0 && std::fclose(m_file) == 0;
        m_file = nullptr;
        return ok;
    }

private:
    std::FILE *m_file;
};

class RunReader
{
public:
    explicit RunReader(const QString &path)
        : m_file(std::fopen(QFile::encodeName(path).constData(), "rb"))
    {
        if (m_file)
            std::setvbuf(m_file, nullptr, _IOFBF, RunBufferSize);
    }
    ~RunReader()
    {
        if (m_file)
            std::fclose(m_file);
    }
    bool isOpen() const { return m_file != nullptr; }
    // False at the end of the run or at a fault (failed() tells which).
    bool next()
    {
        std::uint32_t length = 0;
        // A clean end of the run is a failed read of the count; a record cut off after its count
        // is a fault.
        if (std::fread(&count, sizeof count, 1, m_file) != 1)
            return false;
        if (std::fread(&length, sizeof length, 1, m_file) != 1) {
            m_failed = true;
            return false;
        }
        word.resize(length);
        if (std::fread(word.data(), 1, length, m_file) != length) {
            m_failed = true;
            return false;
        }
        return true;
    }
    bool failed() const { return m_failed || std::ferror(m_file) != 0; }

    std::uint64_t count = 0;
    std::string word;

private:
    std::FILE *m_file;
    bool m_failed = false;
};

} // namespace

// The budget is at least 1 byte and the fan-in at least 2, so each merge round joins at least two
// runs and the list of runs shrinks.
CountOrder::CountOrder(std::size_t budget, int fanIn)
    : m_budget(std::max<std::size_t>(budget, 1))
    , m_fanIn(std::max(fanIn, 2))
{
    // Reserved address space costs no memory until it is written to; reserving it keeps a
    // growing vector from holding its old and its new copy at once.
    m_entries.reserve(m_budget / EntryCost + 1);
    // The letters are capped at what a 32-bit offset can address, the same limit add keeps.
    m_words.reserve(std::min<std::size_t>(m_budget, std::numeric_limits<std::uint32_t>::max()));
}

CountOrder::~CountOrder() = default;

bool CountOrder::fail(const QString &reason)
{
    if (m_error.isEmpty())
        m_error = reason;
    return false;
}

void CountOrder::add(std::string_view word, std::uint64_t count)
{
    // used counts the letters plus EntryCost per entry. With a budget of 100, two five-letter
    // words use 10 + 64 = 74, and a third needs 74 + 5 + 32 = 111, so the buffer spills first. An
    // empty buffer never spills, so a word longer than the budget is still taken.
    const std::size_t used = m_words.size() + m_entries.size() * EntryCost;
    if (!m_entries.empty()
        && (used + word.size() + EntryCost > m_budget
            || m_words.size() + word.size() > std::numeric_limits<std::uint32_t>::max()))
        spill();
    m_entries.push_back(Entry{count, std::uint32_t(m_words.size()), std::uint32_t(word.size())});
    m_words.append(word);
    ++m_size;
}

// Sorts by count, keeping the order of arrival among equal counts: a least-significant-byte
// radix sort that skips the bytes in which all counts agree (most counts are small).
void CountOrder::sortBuffer()
{
    std::vector<Entry> other(m_entries.size());
    for (int shift = 0; shift < 64; shift += 8) {
        // starts[b + 1] first counts the entries whose byte is b; the running sum then makes
        // starts[b] the first slot for byte b, and the copy advances it, so entries keep their
        // order within a byte. When every count is below 256, each pass after the first finds all
        // entries in bucket 0 and is skipped.
        std::array<std::size_t, 257> starts{};
        for (const Entry &e : m_entries)
            ++starts[((e.count >> shift) & 0xFF) + 1];
        if (std::any_of(starts.begin(), starts.end(), [&](std::size_t n) { return n == m_entries.size(); }))
            continue;
        for (int b = 0; b < 256; ++b)
            starts[std::size_t(b) + 1] += starts[std::size_t(b)];
        for (const Entry &e : m_entries)
            other[starts[(e.count >> shift) & 0xFF]++] = e;
        m_entries.swap(other);
    }
}

QString CountOrder::newRunPath()
{
    // The folder is made only when the first run is written, so input that fits the budget touches
    // no disk.
    if (!m_folder) {
        m_folder = std::make_unique<QTemporaryDir>(TemporaryPathPattern());
        if (!m_folder->isValid()) {
            fail(QLatin1String("cannot create a temporary folder: ") + m_folder->errorString());
            return {};
        }
    }
    return m_folder->filePath(QStringLiteral("run-%1").arg(++m_runsWritten));
}

void CountOrder::spill()
{
    sortBuffer();
    const QString path = newRunPath();
    if (!path.isEmpty()) {
        RunWriter run(path);
        if (!run.isOpen()) {
            fail(QLatin1String("cannot write a temporary file: ") + QString::fromLocal8Bit(std::strerror(errno)));
        } else {
            for (const Entry &e : m_entries)
                run.write(std::string_view(m_words.data() + e.offset, e.length), e.count);
            if (!run.close())
                fail(QLatin1String("cannot write a temporary file: ") + QString::fromLocal8Bit(std::strerror(errno)));
        }
        m_runs.push_back(path);
    }
    // The buffer is emptied whether or not the run was written; a failure is kept in m_error.
    m_entries.clear();
    m_words.clear();
}

// Merges runs first..last-1 by count, the earlier run first among equal counts.
bool CountOrder::mergeRuns(std::size_t first, std::size_t last, const RowSink &row)
{
    std::vector<std::unique_ptr<RunReader>> readers;
    using Head = std::pair<std::uint64_t, std::size_t>; // count, reader
    // A min-heap on (count, reader index): smallest count first and, on a tie, the lower index,
    // that is the earlier run, so run 0's (a, 3) comes before run 1's (b, 3).
    std::priority_queue<Head, std::vector<Head>, std::greater<Head>> heads;
    for (std::size_t i = first; i < last; ++i) {
        readers.push_back(std::make_unique<RunReader>(m_runs[i]));
        RunReader &reader = *readers.back();
        if (!reader.isOpen())
            return fail(QLatin1String("cannot read a temporary file: ") + QString::fromLocal8Bit(std::strerror(errno)));
        if (reader.next())
            heads.push({reader.count, readers.size() - 1});
        else if (reader.failed())
            return fail(QStringLiteral("a temporary file was cut short"));
    }
    while (!heads.empty()) {
        const std::size_t index = heads.top().second;
        heads.pop();
        RunReader &reader = *readers[index];
        // A sink that returns false ends the merge with the reason "stopped".
        if (!row(reader.word, reader.count))
            return fail(QStringLiteral("stopped"));
        if (reader.next())
            heads.push({reader.count, index});
        else if (reader.failed())
            return fail(QStringLiteral("a temporary file was cut short"));
    }
    // The readers close their files before the files are removed.
    readers.clear();
    for (std::size_t i = first; i < last; ++i)
        QFile::remove(m_runs[i]);
    return true;
}

bool CountOrder::finish(const RowSink &row)
{
    // Without runs nothing was spilled, so the buffer is sorted and handed over in memory.
    if (m_runs.empty()) {
        sortBuffer();
        for (const Entry &e : m_entries) {
            if (!row(std::string_view(m_words.data() + e.offset, e.length), e.count))
                return fail(QStringLiteral("stopped"));
        }
        return m_error.isEmpty();
    }
    if (!m_entries.empty())
        spill();
    // The buffer's memory goes back before the runs are read.
    std::vector<Entry>().swap(m_entries);
    std::string().swap(m_words);
    // Rounds of merges of neighbouring runs keep each merged run a stretch of the alphabet.
    while (m_error.isEmpty() && m_runs.size() > std::size_t(m_fanIn)) {
        // With 10 runs and a fan-in of 4, groups 0–3, 4–7 and 8–9 become 3 runs, few enough for
        // the last merge; a group of one is carried over unmerged.
        std::vector<QString> merged;
        for (std::size_t first = 0; first < m_runs.size() && m_error.isEmpty(); first += std::size_t(m_fanIn)) {
            const std::size_t last = std::min(m_runs.size(), first + std::size_t(m_fanIn));
            if (last - first == 1) {
                merged.push_back(m_runs[first]);
                continue;
            }
            const QString path = newRunPath();
            RunWriter out(path);
            if (!out.isOpen())
                return fail(QLatin1String("cannot write a temporary file: ")
                            + QString::fromLocal8Bit(std::strerror(errno)));
            mergeRuns(first, last, [&out](std::string_view word, std::uint64_t count) {
                out.write(word, count);
                return true;
            });
            if (!out.close())
                fail(QLatin1String("cannot write a temporary file: ") + QString::fromLocal8Bit(std::strerror(errno)));
            merged.push_back(path);
        }
        m_runs = std::move(merged);
    }
    if (!m_error.isEmpty())
        return false;
    // The final merge feeds the caller's sink, over at most fanIn runs.
    mergeRuns(0, m_runs.size(), row);
    m_runs.clear();
    return m_error.isEmpty();
}
