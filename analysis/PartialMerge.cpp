/*
 * Merges partial result files, each covering some shards of one file list, into one printed table
 * or one merged partial. openAll opens every partial, checks that the headers agree and the shards
 * do not overlap, and puts each reader on its first record. Records are then taken kind by kind in
 * the order a partial holds them: unreadable messages, no-text messages, then one totals record
 * and the words (combined) or file records with their rows (per-file), and last the end record.
 * ReaderHeap picks the next reader by list position or by word.
 */
#include "PartialMerge.h"

#include "AnalysisRun.h"
#include "CountOrder.h"
#include "FileHelpers.h"
#include "PartialWriter.h"
#include "TableWriter.h"

#include <QTemporaryFile>

#include <algorithm>
#include <limits>
#include <set>

namespace {

constexpr std::size_t DefaultBudget = CountOrder::DefaultBudget;
// How often a long merge looks for a stop request.
constexpr std::uint64_t StopCheckInterval = 1 << 16;

// Names the options as on the command line, for refusal messages; with all three off it says so in
// words instead of giving an empty string.
QString OptionsText(const PartialOptions &options)
{
    QStringList names;
    if (options.perFile)
        names << QStringLiteral("--per-file");
    if (options.matchCase)
        names << QStringLiteral("--match-case");
    if (options.textInput)
        names << QStringLiteral("--text");
    return names.isEmpty() ? QStringLiteral("none of --per-file, --match-case and --text") : names.join(u' ');
}

// Every version named by any of the partials, once, comma-separated.
QByteArray JoinedVersions(const std::vector<QByteArray> &versions)
{
    std::set<QByteArray> distinct;
    for (const QByteArray &field : versions) {
        for (const QByteArray &version : field.split(','))
            distinct.insert(version);
    }
    QByteArray joined;
    for (const QByteArray &version : distinct)
        joined += (joined.isEmpty() ? "" : ",") + version;
    return joined;
}

// A binary heap of readers, the least by `less` on top.
template <typename Less>
class ReaderHeap
{
public:
    explicit ReaderHeap(Less less)
        : m_less(less)
    {
    }
    bool isEmpty() const { return m_heap.empty(); }
    PartialReader &top() const { return *m_heap.front(); }
    // Sift up: the new reader climbs while it is less than its parent, so top() stays the least.
    void push(PartialReader *reader)
    {
        m_heap.push_back(reader);
        for (std::size_t i = m_heap.size() - 1; i > 0;) {
            const std::size_t parent = (i - 1) / 2;
            if (!m_less(*m_heap[i], *m_heap[parent]))
                break;
            std::swap(m_heap[i], m_heap[parent]);
            i = parent;
        }
    }
    // After the top reader moved on: keep it (it still belongs) or drop it.
    void topChanged(bool keep)
    {
        // A reader that left the kind being merged is replaced by the last one; when it was the
        // only one the heap becomes empty and the sift below ends at once.
        if (!keep) {
            m_heap.front() = m_heap.back();
            m_heap.pop_back();
        }
        // Sift down: swaps the node with its lesser child until neither child is less, which
        // restores the heap after the top reader's key changed.
        for (std::size_t i = 0;;) {
            std::size_t least = i;
            for (const std::size_t child : {2 * i + 1, 2 * i + 2}) {
                if (child < m_heap.size() && m_less(*m_heap[child], *m_heap[least]))
                    least = child;
            }
            if (least == i)
                return;
            std::swap(m_heap[i], m_heap[least]);
            i = least;
        }
    }

private:
    Less m_less;
    std::vector<PartialReader *> m_heap;
};

} // namespace

// The run's messages in the order one run shows them, kept in a private temporary file until
// every partial has been checked.
class PartialMerge::MessageLog
{
public:
    // The file is made on the first line only, so a merge with no messages creates none.
    void add(QByteArrayView line)
    {
        if (!m_file) {
            m_file = std::make_unique<QTemporaryFile>(TemporaryPathPattern());
            m_file->open();
        }
        m_file->write(line.data(), line.size());
        m_file->write("\n", 1);
    }
    void addOverflow(int step) { add("overflow\t" + QByteArray::number(step)); }

    // Unreadable and no-text lines take the path from field 2 and, for unreadable, the reason from
    // field 3; a field that does not unescape becomes empty. Overflow lines carry the step number
    // in field 1.
    void replay(MergeHost &host)
    {
        if (!m_file || !m_file->seek(0))
            return;
        for (QByteArray line; !(line = m_file->readLine()).isEmpty();) {
            line.chop(1);
            const QList<QByteArray> fields = line.split('\t');
            if (fields[0] == "overflow") {
                host.message(ErrorReportText(QStringLiteral("Overflow"), fields[1].toInt()), ErrorReportCaption);
                continue;
            }
            const QString path = PartialFormat::Unescape(fields.value(2)).value_or(QString());
            if (fields[0] == "unreadable")
                host.reportUnreadable(path, PartialFormat::Unescape(fields.value(3)).value_or(QString()));
            else
                host.reportNoText(path);
        }
    }

private:
    std::unique_ptr<QTemporaryFile> m_file;
};

namespace {

// The run's 32-bit counters, added to as one run adds to them: a sum outside the range is an
// overflow, reported with the step's number, and leaves the counter as it was.
struct RunCounters
{
    RunTotals totals;

    // Summed in 64 bits so the check cannot itself overflow: a counter at 2147483000 given 1000
    // more logs an overflow at that step and stays at 2147483000.
    template <typename Log>
    void add(std::int32_t RunTotals::*counter, std::int64_t amount, int step, Log &log)
    {
        const std::int64_t sum = std::int64_t(totals.*counter) + amount;
        if (sum > std::numeric_limits<std::int32_t>::max() || sum < std::numeric_limits<std::int32_t>::min())
            log.addOverflow(step);
        else
            totals.*counter = std::int32_t(sum);
    }

    // The characters and lines of a text, then its words, at the run's step numbers.
    template <typename Log>
    void addText(const CountedTotals &text, int firstStep, int wordStep, Log &log)
    {
        // Characters with and without spaces and then lines take consecutive steps from firstStep;
        // words take their own step.
        add(&RunTotals::charactersWithSpaces, text.charactersWithSpaces, firstStep, log);
        add(&RunTotals::charactersWithoutSpaces, text.charactersWithoutSpaces, firstStep + 1, log);
        add(&RunTotals::lines, text.lines, firstStep + 2, log);
        add(&RunTotals::words, text.words, wordStep, log);
    }
};

} // namespace

PartialMerge::PartialMerge(QStringList partials, MergeHost &host)
    : m_paths(std::move(partials))
    , m_host(host)
    , m_budget(DefaultBudget)
{
}

PartialMerge::~PartialMerge() = default;

bool PartialMerge::refuse(const PartialReader &reader)
{
    m_host.refuse(reader.fileName(), reader.error());
    return false;
}

bool PartialMerge::advance(PartialReader &reader)
{
    // m_records counts every record read by any reader. A stop sets m_stopped, so failure() then
    // gives Stopped instead of Refused.
    if (++m_records % StopCheckInterval == 0 && m_host.stopRequested()) {
        m_stopped = true;
        return false;
    }
    // A reader that cannot read its next record is refused, which reports its error and gives
    // false.
    return reader.next() || refuse(reader);
}

// needComplete is true for a table, which must cover every shard, and false for a partial, which
// may hold any set of disjoint shards.
bool PartialMerge::openAll(bool needComplete)
{
    m_readers.clear();
    for (const QString &path : m_paths) {
        m_readers.push_back(std::make_unique<PartialReader>(path));
        if (!m_readers.back()->open())
            return refuse(*m_readers.back());
    }
    const PartialReader &first = *m_readers.front();
    const PartialHeader &one = first.header();
    ShardSet all = one.shards;
    for (std::size_t i = 1; i < m_readers.size(); ++i) {
        const PartialReader &reader = *m_readers[i];
        const PartialHeader &h = reader.header();
        const QString &name = reader.fileName();
        if (h.listDigest != one.listDigest || h.positions != one.positions) {
            m_host.refuse(name, QLatin1String("a partial of another file list than ") + first.fileName());
            return false;
        }
        if (!(h.options == one.options)) {
            m_host.refuse(name, QStringLiteral("counted with %1, %2 with %3")
                                    .arg(OptionsText(h.options), first.fileName(), OptionsText(one.options)));
            return false;
        }
        if (h.shards.count() != one.shards.count()) {
            m_host.refuse(name, QStringLiteral("a partial of %1 shards, %2 of %3")
                                    .arg(h.shards.count())
                                    .arg(first.fileName())
                                    .arg(one.shards.count()));
            return false;
        }
        // Each partial is checked against all earlier ones, so any two partials sharing a shard
        // are caught, with the first shared shard named.
        for (std::size_t j = 0; j < i; ++j) {
            if (const int shared = h.shards.firstShared(m_readers[j]->header().shards)) {
                m_host.refuse(name, QStringLiteral("shard %1 of %2 is given twice: %3 holds it too")
                                        .arg(shared)
                                        .arg(h.shards.count())
                                        .arg(m_readers[j]->fileName()));
                return false;
            }
        }
        all = all.united(h.shards);
        if (h.program != one.program)
            m_host.warn(QStringLiteral("warning: %1 was counted by version %2 of this program, %3 by version %4")
                            .arg(name, QString::fromUtf8(h.program), first.fileName(), QString::fromUtf8(one.program)));
        // Poppler versions matter only when PDFs were converted; text input is read as it is.
        if (h.poppler != one.poppler && !one.options.textInput)
            m_host.warn(QStringLiteral("warning: %1 was converted with poppler %2, %3 with poppler %4; "
                                       "their texts can differ")
                            .arg(name, QString::fromUtf8(h.poppler), first.fileName(), QString::fromUtf8(one.poppler)));
    }
    if (needComplete && !all.isComplete()) {
        m_host.refuse({}, QStringLiteral("shard %1 of %2 is missing: no partial given holds it")
                              .arg(all.firstMissing())
                              .arg(all.count()));
        return false;
    }
    // Each reader is put on its first record here; a reader whose first read fails or a stop ends
    // the opening.
    for (const auto &reader : m_readers) {
        if (!advance(*reader))
            return false;
    }
    return true;
}

PartialHeader PartialMerge::mergedHeader() const
{
    // The first header gives the fields every partial shares after openAll; shards are united and
    // versions joined from all of them.
    PartialHeader header = m_readers.front()->header();
    std::vector<QByteArray> programs;
    std::vector<QByteArray> popplers;
    for (const auto &reader : m_readers) {
        programs.push_back(reader->header().program);
        popplers.push_back(reader->header().poppler);
        if (reader != m_readers.front())
            header.shards = header.shards.united(reader->header().shards);
    }
    header.program = JoinedVersions(programs);
    header.poppler = JoinedVersions(popplers);
    header.shards = header.shards.normalized();
    return header;
}

bool PartialMerge::mergeMessages(PartialReader::Kind kind, const std::function<void(const PartialReader &)> &each)
{
    // Positions order the messages by the file's place in the list, the order one run shows them.
    auto byPosition = [](const PartialReader &a, const PartialReader &b) { return a.position() < b.position(); };
    ReaderHeap<decltype(byPosition)> heap(byPosition);
    for (const auto &reader : m_readers) {
        if (reader->kind() == kind)
            heap.push(reader.get());
    }
    while (!heap.isEmpty()) {
        PartialReader &reader = heap.top();
        each(reader);
        // After each record the reader moves on; it stays in the heap only while its next record
        // is still of this kind.
        if (!advance(reader))
            return false;
        heap.topChanged(reader.kind() == kind);
    }
    return true;
}

bool PartialMerge::mergeWords(const std::function<void(std::string_view, std::uint64_t)> &each)
{
    auto byWord = [](const PartialReader &a, const PartialReader &b) { return a.word() < b.word(); };
    ReaderHeap<decltype(byWord)> heap(byWord);
    for (const auto &reader : m_readers) {
        if (reader->kind() == PartialReader::Kind::Word)
            heap.push(reader.get());
    }
    std::string word;
    while (!heap.isEmpty()) {
        // The word is copied: a reader's next record may overwrite the bytes it points to.
        word.assign(heap.top().word());
        // Each partial holds a word once, in ascending byte order, so equal words from different
        // partials reach the top one after another and their counts add up: "cat" 3 in one partial
        // and 2 in another gives each("cat", 5).
        std::uint64_t sum = 0;
        do {
            PartialReader &reader = heap.top();
            sum += reader.count();
            if (!advance(reader))
                return false;
            heap.topChanged(reader.kind() == PartialReader::Kind::Word);
        } while (!heap.isEmpty() && heap.top().word() == word);
        each(word, sum);
    }
    return true;
}

// Calls `each` for every file, in list order, with its reader on the file's record; `each`
// reads the file's rows and leaves the reader on the record after them.
bool PartialMerge::mergeFiles(const std::function<bool(PartialReader &)> &each)
{
    auto byPosition = [](const PartialReader &a, const PartialReader &b) { return a.position() < b.position(); };
    ReaderHeap<decltype(byPosition)> heap(byPosition);
    for (const auto &reader : m_readers) {
        if (reader->kind() == PartialReader::Kind::File)
            heap.push(reader.get());
    }
    while (!heap.isEmpty()) {
        PartialReader &reader = heap.top();
        if (!each(reader))
            return false;
        // `each` left the reader on the record after the file's rows; it stays in the heap only
        // when that is another file record.
        heap.topChanged(reader.kind() == PartialReader::Kind::File);
    }
    return true;
}

// Called after the last kind is consumed; a reader still on any other record holds records in an
// order the merge did not take.
bool PartialMerge::allEnded()
{
    for (const auto &reader : m_readers) {
        if (reader->kind() != PartialReader::Kind::End) {
            m_host.refuse(reader->fileName(), QStringLiteral("damaged partial: records out of order"));
            return false;
        }
    }
    return true;
}

int PartialMerge::printTable(std::FILE *out, bool tsv)
{
    // A table needs every shard; the mode comes from the first header, which openAll has made
    // equal to all the others.
    if (!openAll(true))
        return failure();
    return m_readers.front()->header().options.perFile ? printPerFile(out, tsv) : printCombined(out, tsv);
}

int PartialMerge::printCombined(std::FILE *out, bool tsv)
{
    MessageLog log;
    auto logLine = [&log](const PartialReader &reader) { log.add(reader.line()); };
    // Unreadable messages of every partial come first, then the no-text ones, each in list order,
    // held in the log until everything has been checked.
    if (!mergeMessages(PartialReader::Kind::Unreadable, logLine) || !mergeMessages(PartialReader::Kind::NoText, logLine))
        return failure();
    CountedTotals sum;
    // Each partial must be on its single totals record right after its messages; otherwise it is
    // refused as damaged.
    for (const auto &reader : m_readers) {
        if (reader->kind() != PartialReader::Kind::Totals) {
            m_host.refuse(reader->fileName(), QStringLiteral("damaged partial: no totals"));
            return Refused;
        }
        sum += reader->totals();
        if (!advance(*reader))
            return failure();
    }

    CountOrder order(m_budget);
    // Widths start at the headings' lengths and grow with the longest word and the widest count.
    qsizetype wordWidth = 5; // "Words"
    qsizetype countWidth = 5;
    const bool merged = mergeWords([&](std::string_view word, std::uint64_t count) {
        order.add(word, count);
        wordWidth = std::max(wordWidth, qsizetype(word.size()));
        countWidth = std::max(countWidth, TableWriter::CountWidth(count));
    });
    if (!merged || !allEnded())
        return failure();

    // The joined text is counted once, as one text.
    RunCounters counters;
    // Counters are added only after all checks, so overflow reports follow the file messages in
    // the log; steps 530 to 532 take characters and lines, 540 the words.
    counters.addText(sum, 530, 540, log);
    log.replay(m_host);
    if (order.size() == 0)
        m_host.message(QStringLiteral("No text was found in PDF(s)."), {});

    TableWriter table(out, tsv);
    table.writeHead(counters.totals, {QStringLiteral("Words"), QStringLiteral("Count")}, {wordWidth, countWidth});
    const bool written = order.finish([&table](std::string_view word, std::uint64_t count) {
        table.cell(word);
        table.countCell(count);
        table.endRow();
    });
    table.flush();
    if (!written) {
        m_host.refuse({}, order.error());
        return Refused;
    }
    // 1 when no word was written, after the no-text message above.
    return order.size() > 0 ? 0 : 1;
}

int PartialMerge::printPerFile(std::FILE *out, bool tsv)
{
    // First pass: every partial checked to its end, the totals added file by file in list
    // order as one run adds them, and the columns' widths.
    MessageLog log;
    auto logLine = [&log](const PartialReader &reader) { log.add(reader.line()); };
    if (!mergeMessages(PartialReader::Kind::Unreadable, logLine) || !mergeMessages(PartialReader::Kind::NoText, logLine))
        return failure();
    RunCounters counters;
    std::vector<qsizetype> widths{8, 5, 5}; // "Filename", "Words", "Count"
    std::uint64_t rows = 0;
    const bool checked = mergeFiles([&](PartialReader &reader) {
        // Each file adds its characters and lines at steps 630 to 632 and its words at step 650.
        counters.addText(reader.totals(), 630, 650, log);
        // A file's name widens the first column only when it has rows, since a file without rows
        // puts no line in the table.
        if (reader.rows() > 0)
            widths[0] = std::max(widths[0], reader.text().size());
        rows += std::uint64_t(reader.rows());
        // Moves past the file record and through its rows, measuring words and counts, until the
        // reader reaches the next file record or the end.
        do {
            if (!advance(reader))
                return false;
            if (reader.kind() == PartialReader::Kind::Row) {
                widths[1] = std::max(widths[1], qsizetype(reader.word().size()));
                widths[2] = std::max(widths[2], TableWriter::CountWidth(reader.count()));
            }
        } while (reader.kind() == PartialReader::Kind::Row);
        return true;
    });
    if (!checked || !allEnded())
        return failure();
    log.replay(m_host);
    if (rows == 0)
        m_host.message(QStringLiteral("No text was found in PDF(s)."), {});

    // Second pass: the rows, file after file.
    TableWriter table(out, tsv);
    table.writeHead(counters.totals, {QStringLiteral("Filename"), QStringLiteral("Words"), QStringLiteral("Count")},
                    widths);
    // The first pass consumed every reader, so each partial is opened again; pushing a new reader
    // and erasing the front keeps m_readers in the order of m_paths. Each is then moved past its
    // messages onto its first file record.
    for (const QString &path : m_paths) {
        m_readers.push_back(std::make_unique<PartialReader>(path));
        m_readers.erase(m_readers.begin());
        PartialReader &reader = *m_readers.back();
        if (!reader.open() || !reader.next())
            return refuse(reader), Refused;
        while (reader.kind() == PartialReader::Kind::Unreadable || reader.kind() == PartialReader::Kind::NoText) {
            if (!advance(reader))
                return failure();
        }
    }
    const bool written = mergeFiles([&](PartialReader &reader) {
        // The tag goes out as UTF-8 bytes while its width is counted in QString units, as in the
        // first pass.
        const QByteArray tag = reader.text().toUtf8();
        const std::string_view tagBytes(tag.constData(), std::size_t(tag.size()));
        const qsizetype tagUnits = reader.text().size();
        while (true) {
            if (!advance(reader))
                return false;
            if (reader.kind() != PartialReader::Kind::Row)
                return true;
            table.cell(tagBytes, tagUnits);
            table.cell(reader.word());
            table.countCell(reader.count());
            table.endRow();
        }
    });
    table.flush();
    if (!written)
        return failure();
    return rows > 0 ? 0 : 1;
}

// A partial may cover only some shards, so completeness is not required; the merged partial can
// itself be merged again.
int PartialMerge::writePartial(QIODevice &out, const QString &name)
{
    if (!openAll(false))
        return failure();
    return writeMerged(out, name);
}

int PartialMerge::writeMerged(QIODevice &out, const QString &name)
{
    PartialWriter writer(out, mergedHeader());
    auto copy = [&writer](const PartialReader &reader) { writer.copyLine(reader.line()); };
    if (!mergeMessages(PartialReader::Kind::Unreadable, copy) || !mergeMessages(PartialReader::Kind::NoText, copy))
        return failure();
    bool merged = true;
    // Per-file partials copy each file record and its rows unchanged in list order; combined ones
    // write one summed totals record and then every word once with its summed count.
    if (m_readers.front()->header().options.perFile) {
        merged = mergeFiles([&](PartialReader &reader) {
            do {
                writer.copyLine(reader.line());
                if (!advance(reader))
                    return false;
            } while (reader.kind() == PartialReader::Kind::Row);
            return true;
        });
    } else {
        CountedTotals sum;
        for (const auto &reader : m_readers) {
            if (reader->kind() != PartialReader::Kind::Totals) {
                m_host.refuse(reader->fileName(), QStringLiteral("damaged partial: no totals"));
                return Refused;
            }
            sum += reader->totals();
            if (!advance(*reader))
                return failure();
        }
        writer.totals(sum);
        merged = mergeWords([&writer](std::string_view word, std::uint64_t count) { writer.word(word, count); });
    }
    if (!merged || !allEnded())
        return failure();
    if (!writer.finish()) {
        m_host.refuse(name, QLatin1String("cannot write the partial: ") + writer.errorString());
        return Refused;
    }
    return 0;
}
