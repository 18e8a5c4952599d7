/*
 * Merges several partial files by reading them side by side. open() opens one reader per path and
 * checks every later header against the first: the same list digest and positions, the same
 * options and shard count, and no shard held twice. It warns about differing tool versions, can
 * require every shard, and moves each reader onto its first record. Each merge section puts the
 * readers whose current record is of the wanted kind into a ReaderHeap, keyed by position or by
 * word, and keeps taking the top reader; a reader whose next record is of another kind leaves the
 * heap. Every read goes through advance(), which counts records for stop checks and turns a read
 * error into a refusal.
 */
#include "PartialSet.h"

#include <algorithm>
#include <set>

namespace {

// How often a long merge looks for a stop request.
constexpr std::uint64_t StopCheckInterval = 1 << 16;

// Spells out the options as command-line flags for a refusal message; when no flag applies, it
// says which flags were absent.
QString OptionsText(const CountOptions &options)
{
    QStringList names;
    if (options.perFile())
        names << QStringLiteral("--per-file");
    if (!options.ignoreCase)
        names << QStringLiteral("--match-case");
    if (options.input == InputKind::Text)
        names << QStringLiteral("--text");
    if (options.unicodeWords)
        names << QStringLiteral("--unicode");
    if (options.engine == TextEngine::Mupdf)
        names << QStringLiteral("--engine mupdf");
    if (options.readsByOcr())
        names << QStringLiteral("--ocr --ocr-languages ") + options.ocrLanguages;
    return names.isEmpty()
               ? QStringLiteral("none of --per-file, --match-case, --text, --unicode, --engine mupdf and --ocr")
               : names.join(u' ');
}

// Every version named by any of the partials, once, comma-separated.
QByteArray JoinedVersions(const std::vector<QByteArray> &versions)
{
    // The std::set both drops duplicates and sorts, so the result does not depend on the order of
    // the partials; for example, fields "1.2" and "1.2,1.3" give "1.2,1.3".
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
    void push(PartialReader *reader)
    {
        m_heap.push_back(reader);
        // Sift-up: the new reader swaps with its parent at (i-1)/2 while it is less; for example,
        // from index 4 the parent is 1, then 0.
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
        // Dropping moves the last reader to the root; with a single reader the heap becomes empty,
        // and the loop below returns at once.
        if (!keep) {
            m_heap.front() = m_heap.back();
            m_heap.pop_back();
        }
        for (std::size_t i = 0;;) {
            std::size_t least = i;
            // Sift-down: of a node and its children at 2i+1 and 2i+2, the least moves up, until
            // the node itself is the least.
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

PartialSet::PartialSet(QStringList paths, MergeHost &host)
    : m_paths(std::move(paths))
    , m_host(host)
{
}

PartialSet::~PartialSet() = default;

bool PartialSet::refuse(const PartialReader &reader)
{
    m_host.refuse(reader.fileName(), reader.error());
    return false;
}

bool PartialSet::advance(PartialReader &reader)
{
    // The host is asked only on every 65536th record, the very first call included because
    // m_records starts at 0; a stop sets m_stopped and returns false without a refusal.
    if (m_records++ % StopCheckInterval == 0 && m_host.stopRequested()) {
        m_stopped = true;
        return false;
    }
    // A failed next() is reported to the host with the reader's own error and yields false.
    return reader.next() || refuse(reader);
}

bool PartialSet::open(bool needComplete)
{
    // Readers from an earlier call are discarded.
    m_readers.clear();
    for (const QString &path : m_paths) {
        m_readers.push_back(std::make_unique<PartialReader>(path));
        // Opening stops at the first partial that fails; later paths are not opened.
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
        // Partials of different lists, or of the same list with another length, cannot be merged.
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
        // Each new partial is compared with every earlier one, so each pair is checked once; a
        // nonzero result names the shared shard.
        for (std::size_t j = 0; j < i; ++j) {
            if (const int shared = h.shards.firstShared(m_readers[j]->header().shards)) {
                m_host.refuse(name, QStringLiteral("shard %1 of %2 is given twice: %3 holds it too")
                                        .arg(shared)
                                        .arg(h.shards.count())
                                        .arg(m_readers[j]->fileName()));
                return false;
            }
        }
        // The union of all shards is kept for the completeness check below.
        all = all.united(h.shards);
        // Version differences only warn, and a tool's version matters only when the options use
        // that tool: MuPDF as engine, Tesseract for OCR, poppler for any input other than text.
        if (h.program != one.program)
            m_host.warn(QStringLiteral("warning: %1 was counted by version %2 of this program, %3 by version %4")
                            .arg(name, QString::fromUtf8(h.program), first.fileName(), QString::fromUtf8(one.program)));
        if (h.mupdf != one.mupdf && one.options.engine == TextEngine::Mupdf)
            m_host.warn(
                QStringLiteral("warning: %1 was converted with MuPDF %2, %3 with MuPDF %4; their texts can differ")
                    .arg(name, QString::fromUtf8(h.mupdf), first.fileName(), QString::fromUtf8(one.mupdf)));
        if (h.tesseract != one.tesseract && one.options.readsByOcr())
            m_host.warn(
                QStringLiteral("warning: %1 was read by OCR with Tesseract %2, %3 with Tesseract %4; "
                               "their texts can differ")
                    .arg(name, QString::fromUtf8(h.tesseract), first.fileName(), QString::fromUtf8(one.tesseract)));
        if (h.poppler != one.poppler && one.options.input != InputKind::Text)
            m_host.warn(QStringLiteral("warning: %1 was converted with poppler %2, %3 with poppler %4; "
                                       "their texts can differ")
                            .arg(name, QString::fromUtf8(h.poppler), first.fileName(), QString::fromUtf8(one.poppler)));
    }
    // The missing shard belongs to no partial, so the refusal names no file.
    if (needComplete && !all.isComplete()) {
        m_host.refuse({}, QStringLiteral("shard %1 of %2 is missing: no partial given holds it")
                              .arg(all.firstMissing())
                              .arg(all.count()));
        return false;
    }
    // After this, each reader stands on its first record and kind() tells which section it is in.
    for (const auto &reader : m_readers) {
        if (!advance(*reader))
            return false;
    }
    return true;
}

PartialHeader PartialSet::mergedHeader() const
{
    // Starts from the first header, then replaces each version field by the joined versions of all
    // partials and unites their shards.
    PartialHeader header = m_readers.front()->header();
    std::vector<QByteArray> programs;
    std::vector<QByteArray> popplers;
    std::vector<QByteArray> tesseracts;
    std::vector<QByteArray> mupdfs;
    for (const auto &reader : m_readers) {
        programs.push_back(reader->header().program);
        popplers.push_back(reader->header().poppler);
        // Empty MuPDF and Tesseract fields are skipped; when every one is empty, the first
        // header's field is kept as it is.
        if (!reader->header().mupdf.isEmpty())
            mupdfs.push_back(reader->header().mupdf);
        if (!reader->header().tesseract.isEmpty())
            tesseracts.push_back(reader->header().tesseract);
        // The first reader's shards are already in the header.
        if (reader != m_readers.front())
            header.shards = header.shards.united(reader->header().shards);
    }
    header.program = JoinedVersions(programs);
    header.poppler = JoinedVersions(popplers);
    if (!mupdfs.empty())
        header.mupdf = JoinedVersions(mupdfs);
    if (!tesseracts.empty())
        header.tesseract = JoinedVersions(tesseracts);
    header.shards = header.shards.normalized();
    return header;
}

bool PartialSet::mergeMessages(PartialReader::Kind kind, const std::function<void(const PartialReader &)> &each)
{
    auto byPosition = [](const PartialReader &a, const PartialReader &b) { return a.position() < b.position(); };
    ReaderHeap<decltype(byPosition)> heap(byPosition);
    for (const auto &reader : m_readers) {
        // Only readers standing on a record of this kind take part; each partial's records of one
        // kind must therefore lie together.
        if (reader->kind() == kind)
            heap.push(reader.get());
    }
    while (!heap.isEmpty()) {
        PartialReader &reader = heap.top();
        // `each` sees the record before advance() replaces it.
        each(reader);
        if (!advance(reader))
            return false;
        // The reader stays in the heap only while its next record is still of this kind.
        heap.topChanged(reader.kind() == kind);
    }
    return true;
}

const PartialReader *PartialSet::withoutWordFiles() const
{
    // A reader stands on its first word, which says it as all its words do.
    for (const auto &reader : m_readers) {
        // Only a reader standing on a word record is looked at; a partial with no words is never
        // named here.
        if (reader->kind() == PartialReader::Kind::Word && reader->files() == 0)
            return reader.get();
    }
    return nullptr;
}

bool PartialSet::mergeWords(const std::function<void(std::string_view, std::uint64_t, std::uint64_t)> &each)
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
        std::uint64_t sum = 0;
        std::uint64_t files = 0;
        // Takes every reader whose current word equals the copied one and sums their counts and
        // files; for example, "a" with 3 in 2 files and "a" with 5 in 1 file gives each("a", 8,
        // 3).
        do {
            PartialReader &reader = heap.top();
            sum += reader.count();
            files += reader.files();
            if (!advance(reader))
                return false;
            heap.topChanged(reader.kind() == PartialReader::Kind::Word);
        } while (!heap.isEmpty() && heap.top().word() == word);
        each(word, sum, files);
    }
    return true;
}

// Calls `each` for every file, in list order, with its reader on the file's record; `each`
// reads the file's rows and leaves the reader on the record after them.
bool PartialSet::mergeFiles(const std::function<bool(PartialReader &)> &each)
{
    auto byPosition = [](const PartialReader &a, const PartialReader &b) { return a.position() < b.position(); };
    ReaderHeap<decltype(byPosition)> heap(byPosition);
    for (const auto &reader : m_readers) {
        if (reader->kind() == PartialReader::Kind::File)
            heap.push(reader.get());
    }
    while (!heap.isEmpty()) {
        PartialReader &reader = heap.top();
        // mergeFiles does not advance the reader itself; `each` does, and a false answer from it
        // ends the merge.
        if (!each(reader))
            return false;
        // Once its rows are read, the reader stays in the heap only if it stands on another file
        // record.
        heap.topChanged(reader.kind() == PartialReader::Kind::File);
    }
    return true;
}

bool PartialSet::allEnded()
{
    for (const auto &reader : m_readers) {
        // A reader that is not on its closing line still holds records that no section took.
        if (reader->kind() != PartialReader::Kind::End) {
            m_host.refuse(reader->fileName(), QStringLiteral("damaged partial: records out of order"));
            return false;
        }
    }
    return true;
}

bool PartialSet::readToEnd(const std::function<void(const PartialReader &)> &each)
{
    for (const auto &reader : m_readers) {
        // Partials are read one after another, not interleaved, so the records come partial by
        // partial and not in list order.
        while (reader->kind() != PartialReader::Kind::End) {
            each(*reader);
            if (!advance(*reader))
                return false;
        }
    }
    return true;
}

const PartialReader *PartialSet::withoutReport() const
{
    for (const auto &reader : m_readers) {
        const PartialHeader &header = reader->header();
        // Only a partial whose shards hold at least one file of the list needs a report.
        if (reader->kind() != PartialReader::Kind::Report && header.shards.positionsHeld(header.positions) > 0)
            return reader.get();
    }
    return nullptr;
}

bool PartialSet::sumTotals(Totals &sum)
{
    for (const auto &reader : m_readers) {
        // In combined mode, each partial must stand here on exactly one totals record.
        if (reader->kind() != PartialReader::Kind::Totals) {
            m_host.refuse(reader->fileName(), QStringLiteral("damaged partial: no totals"));
            return false;
        }
        sum += reader->totals();
        if (!advance(*reader))
            return false;
    }
    return true;
}

bool PartialSet::reopenAtData()
{
    for (auto &reader : m_readers) {
        // The new reader is built from the old reader's file name before the assignment destroys
        // the old one.
        reader = std::make_unique<PartialReader>(reader->fileName());
        // next() moves the fresh reader onto its first record after the header.
        if (!reader->open() || !reader->next())
            return refuse(*reader);
        // Skips the message and report sections, so each reader stands on its counts.
        while (reader->kind() == PartialReader::Kind::Unreadable || reader->kind() == PartialReader::Kind::NoText
               || reader->kind() == PartialReader::Kind::Report) {
            if (!advance(*reader))
                return false;
        }
    }
    return true;
}
