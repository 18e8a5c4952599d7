// Merging partial results: the exact table of the whole list from shards given in any order,
// the same bytes whether the words fit in memory or spill to temporary files, merges of
// merges, and a refusal (one line, no table, no temporary file left) for every kind of set
// of partials that cannot be merged.

#include "cluster/CountOrder.h"
#include "cluster/PartialMerge.h"
#include "cluster/PartialWriter.h"
#include "counting/PerMillion.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <random>
#include <string>

namespace {

// One listed file as a shard's run would have found it.
struct Listed
{
    QString path;
    bool unreadable = false;
    bool noText = false;
    QString warning; // about a counted file's pages
    Totals text;     // lines and characters; words come from `words`
    std::map<std::string, std::uint64_t> words;
};

// A list of files with made-up counts: words from a small alphabet so that files share many,
// some upper-case, counts from 1 to 40; every seventh file unreadable, every fifth without text.
std::vector<Listed> MakeList(int files, int wordsPerFile, unsigned seed)
{
    std::mt19937 draw(seed);
    std::vector<Listed> list;
    for (int i = 1; i <= files; ++i) {
        Listed file;
        file.path = QStringLiteral("folder %1/report-%2.pdf").arg(i % 3).arg(i);
        file.unreadable = i % 7 == 0;
        if (!file.unreadable) {
            file.noText = i % 5 == 0;
            file.text = {0, std::int64_t(draw() % 50), std::int64_t(draw() % 5000 + 1), 0};
            file.text.charactersWithoutSpaces = file.text.charactersWithSpaces / 2;
            for (int w = 0; w < wordsPerFile && !file.noText; ++w) {
                std::string word;
                for (std::size_t n = 1 + draw() % 7; n > 0; --n)
                    word += char((draw() % 6 == 0 ? 'A' : 'a') + draw() % 5);
                file.words[word] += 1 + draw() % 40;
            }
        }
        list.push_back(file);
    }
    return list;
}

std::uint64_t WordSum(const std::map<std::string, std::uint64_t> &words)
{
    std::uint64_t sum = 0;
    for (const auto &[word, count] : words)
        sum += count;
    return sum;
}

std::vector<std::pair<std::uint64_t, std::string>> TableOrder(const std::map<std::string, std::uint64_t> &words)
{
    std::vector<std::pair<std::uint64_t, std::string>> rows;
    rows.reserve(words.size());
    for (const auto &[word, count] : words)
        rows.push_back({count, word});
    std::sort(rows.begin(), rows.end());
    return rows;
}

struct Partial
{
    CountOptions options;
    QByteArray digest = QByteArray(64, 'a');
    QByteArray poppler = "22.12.0";
    ShardSet shards = ShardSet::single(1, 1);
    // The per-file report's rows of the whole list (those of the shards are written).
    std::vector<FileReport> report;
    // Extra records written before the counts, as a later version of the format may add them.
    QList<QByteArray> extraLines;
    // The words say in how many files they occur, as partials do since the "Files" column.
    bool wordFiles = false;
};

// Writes the partial that a run over shards `p.shards` of `list` gives.
void WritePartial(const QString &path, const std::vector<Listed> &list, const Partial &p)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    PartialHeader header;
    header.program = "0.1.0";
    header.poppler = p.poppler;
    header.options = p.options;
    header.listDigest = p.digest;
    header.positions = std::int64_t(list.size());
    header.shards = p.shards;
    PartialWriter writer(file, header);
    auto held = [&](std::size_t i) { return p.shards.holdsPosition(std::int64_t(i) + 1); };
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (held(i) && (list[i].unreadable || !list[i].warning.isEmpty()))
            writer.unreadable(std::int64_t(i) + 1, list[i].path,
                              list[i].unreadable ? QStringLiteral("damaged PDF file") : list[i].warning);
    }
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (held(i) && list[i].noText)
            writer.noText(std::int64_t(i) + 1, list[i].path);
    }
    for (const FileReport &row : p.report) {
        if (held(std::size_t(row.position)))
            writer.fileReport(row.position + 1, row);
    }
    for (const QByteArray &line : p.extraLines)
        writer.copyLine(line);
    if (p.options.perFile()) {
        for (std::size_t i = 0; i < list.size(); ++i) {
            if (!held(i) || list[i].unreadable)
                continue;
            Totals totals = list[i].text;
            totals.words = std::int64_t(WordSum(list[i].words));
            const auto rows = TableOrder(list[i].words);
            writer.file(std::int64_t(i) + 1, list[i].path, totals, std::int64_t(rows.size()));
            for (const auto &[count, word] : rows)
                writer.row(word, count);
        }
    } else {
        Totals totals;
        std::map<std::string, std::uint64_t> words;
        std::map<std::string, std::uint64_t> files;
        for (std::size_t i = 0; i < list.size(); ++i) {
            if (!held(i) || list[i].unreadable)
                continue;
            totals += list[i].text;
            for (const auto &[word, count] : list[i].words) {
                words[word] += count;
                ++files[word];
            }
        }
        totals.words = std::int64_t(WordSum(words));
        writer.totals(totals);
        for (const auto &[word, count] : words)
            writer.word(word, count, p.wordFiles ? files[word] : 0);
    }
    ASSERT_TRUE(writer.finish());
}

// The TSV output one run over the whole list prints.
QByteArray ExpectedTsv(const std::vector<Listed> &list, bool perFile)
{
    Totals totals;
    std::map<std::string, std::uint64_t> all;
    QByteArray rows;
    for (const Listed &file : list) {
        if (file.unreadable)
            continue;
        totals += file.text;
        for (const auto &[word, count] : file.words)
            all[word] += count;
        if (perFile) {
            for (const auto &[count, word] : TableOrder(file.words))
                rows += file.path.toUtf8() + '\t' + QByteArray::fromStdString(word) + '\t' + QByteArray::number(count)
                        + '\n';
        }
    }
    if (!perFile) {
        for (const auto &[count, word] : TableOrder(all))
            rows += QByteArray::fromStdString(word) + '\t' + QByteArray::number(count) + '\n';
    }
    return "Word count\t" + QByteArray::number(WordSum(all)) + "\nLine Count\t" + QByteArray::number(totals.lines)
           + "\nCharacter Count With Spaces\t" + QByteArray::number(totals.charactersWithSpaces)
           + "\nCharacter Count Without Spaces\t" + QByteArray::number(totals.charactersWithoutSpaces) + "\n\n"
           + (perFile ? "Filename\tWords\tCount\n" : "Words\tCount\n") + rows;
}

// The TSV rows one run prints with --range and --per-million: a word's files are the listed
// files that hold it (a file listed twice counts twice), per million is of all words, or in
// the per-file layout of the file's.
QByteArray ExpectedColumnsTsv(const std::vector<Listed> &list, bool perFile)
{
    std::map<std::string, std::uint64_t> all;
    std::map<std::string, std::uint64_t> files;
    QByteArray rows;
    for (const Listed &file : list) {
        if (file.unreadable)
            continue;
        for (const auto &[word, count] : file.words) {
            all[word] += count;
            ++files[word];
        }
        if (perFile) {
            for (const auto &[count, word] : TableOrder(file.words))
                rows += file.path.toUtf8() + '\t' + QByteArray::fromStdString(word) + '\t' + QByteArray::number(count)
                        + "\t1\t" + QByteArray::fromStdString(PerMillionText(count, WordSum(file.words))) + '\n';
        }
    }
    if (!perFile) {
        for (const auto &[count, word] : TableOrder(all))
            rows += QByteArray::fromStdString(word) + '\t' + QByteArray::number(count) + '\t'
                    + QByteArray::number(files[word]) + '\t'
                    + QByteArray::fromStdString(PerMillionText(count, WordSum(all))) + '\n';
    }
    QByteArray table = ExpectedTsv(list, perFile);
    table.truncate(table.indexOf("\n\n") + 2);
    return table + (perFile ? "Filename\tWords\tCount\tFiles\tPer million\n" : "Words\tCount\tFiles\tPer million\n")
           + rows;
}

// The stderr lines one run prints for the list, in its order: unreadable files, then PDFs
// without text.
QStringList ExpectedMessages(const std::vector<Listed> &list)
{
    QStringList lines;
    for (const Listed &file : list) {
        if (file.unreadable)
            lines << "unreadable " + file.path + ": damaged PDF file";
    }
    for (const Listed &file : list) {
        if (file.noText)
            lines << "no text " + file.path;
    }
    return lines;
}

class RecordingHost : public MergeHost
{
public:
    void refuse(const QString &file, const QString &reason) override { refusals << file + ": " + reason; }
    void warn(const QString &text) override { warnings << text; }
    void reportUnreadable(const QString &path, const QString &reason) override
    {
        messages << "unreadable " + path + ": " + reason;
    }
    void reportNoText(const QString &path) override { messages << "no text " + path; }
    void message(const QString &text, const QString &caption) override { messages << caption + "|" + text; }
    bool stopRequested() const override { return stop; }

    QStringList refusals;
    QStringList warnings;
    QStringList messages;
    bool stop = false;
};

struct Outcome
{
    int status = -1;
    QByteArray out;
    RecordingHost host;
};

class PartialMergeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(temp.isValid());
        m_oldTmpdir = qgetenv("TMPDIR");
        qputenv("TMPDIR", temp.path().toUtf8());
    }
    void TearDown() override
    {
        qputenv("TMPDIR", m_oldTmpdir);
        // Nothing of a merge, finished or refused, stays in the temporary folder.
        EXPECT_EQ(QDir(temp.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
    }

    QString Path(const QString &name) const { return dir.filePath(name); }

    // Shards 1..n of the list, written as shard-K.part; their paths.
    QStringList WriteShards(const std::vector<Listed> &list, int n, Partial p = {})
    {
        QStringList paths;
        for (int k = 1; k <= n; ++k) {
            p.shards = ShardSet::single(k, n);
            paths << Path(QStringLiteral("shard-%1.part").arg(k));
            WritePartial(paths.back(), list, p);
        }
        return paths;
    }

    Outcome Print(const QStringList &partials, bool tsv = true, std::size_t budget = 0, bool stop = false,
                  bool summary = false, OptionalColumns columns = {})
    {
        Outcome outcome;
        outcome.host.stop = stop;
        char *buffer = nullptr;
        std::size_t size = 0;
        std::FILE *out = open_memstream(&buffer, &size);
        PartialMerge merge(partials, outcome.host);
        merge.setOptionalColumns(columns);
        if (budget)
            merge.setMemoryBudget(budget);
        outcome.status = summary ? merge.printSummary(out, tsv) : merge.printTable(out, tsv);
        std::fclose(out);
        outcome.out = QByteArray(buffer, qsizetype(size));
        std::free(buffer);
        return outcome;
    }

    // Merges into a partial file; its bytes (empty when refused).
    QByteArray MergeToPartial(const QStringList &partials, RecordingHost &host)
    {
        QFile out(Path("merged.part"));
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        const int status = PartialMerge(partials, host).writePartial(out, out.fileName());
        out.close();
        return status == 0 ? ReadAll(out.fileName()) : QByteArray();
    }

    static QByteArray ReadAll(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir dir;
    QTemporaryDir temp;

private:
    QByteArray m_oldTmpdir;
};

TEST_F(PartialMergeTest, ShardsInAnyOrderGiveTheWholeListsTable)
{
    const std::vector<Listed> list = MakeList(23, 40, 1);
    for (const bool perFile : {false, true}) {
        Partial p;
        p.options.layout = perFile ? CountOptions::Layout::PerFile : CountOptions::Layout::Combined;
        QStringList shards = WriteShards(list, 4, p);
        const QByteArray expected = ExpectedTsv(list, perFile);
        for (int order = 0; order < 3; ++order) {
            std::rotate(shards.begin(), shards.begin() + 1, shards.end());
            if (order == 2)
                std::reverse(shards.begin(), shards.end());
            const Outcome merged = Print(shards);
            EXPECT_EQ(merged.status, 0);
            EXPECT_EQ(merged.out, expected) << (perFile ? "per-file" : "combined");
            EXPECT_EQ(merged.host.messages, ExpectedMessages(list));
            EXPECT_EQ(merged.host.refusals, QStringList());
        }
    }
}

// The aligned layout pads every cell to its column's widest, tag widths counted in UTF-16
// units ("Grüße" is five wide, seven bytes); a file without rows widens nothing.
TEST_F(PartialMergeTest, AlignedPerFileTableMeasuresTagsInCharacters)
{
    std::vector<Listed> list(3);
    list[0].path = QStringLiteral("Gr\u00FC\u00DFe.pdf");
    list[0].words = {{"cat", 2}, {"a", 1}};
    list[1].path = QStringLiteral("a-much-longer-name-without-words.pdf");
    list[2].path = QStringLiteral("b.pdf");
    list[2].words = {{"zebra", 12}};
    Partial p;
    p.options.layout = true ? CountOptions::Layout::PerFile : CountOptions::Layout::Combined;
    const Outcome merged = Print(WriteShards(list, 2, p), false);
    EXPECT_EQ(merged.status, 0);
    EXPECT_EQ(merged.out, QByteArray(" Word count: 15\n Line Count: 0\n Character Count With Spaces: 0\n"
                                     " Character Count Without Spaces: 0\n\n"
                                     "Filename \tWords\tCount\t\n"
                                     "Gr\xC3\xBC\xC3\x9F"
                                     "e.pdf\ta    \t1    \t\n"
                                     "Gr\xC3\xBC\xC3\x9F"
                                     "e.pdf\tcat  \t2    \t\n"
                                     "b.pdf    \tzebra\t12   \t\n"));
}

TEST_F(PartialMergeTest, SpillingToTemporaryFilesGivesTheSameBytes)
{
    const std::vector<Listed> list = MakeList(40, 400, 2);
    const QStringList shards = WriteShards(list, 5);
    const Outcome inMemory = Print(shards, false);
    const Outcome spilled = Print(shards, false, 2048);
    EXPECT_EQ(inMemory.status, 0);
    EXPECT_EQ(spilled.status, 0);
    EXPECT_EQ(spilled.out, inMemory.out);
    EXPECT_EQ(Print(shards, true, 2048).out, ExpectedTsv(list, false));
}

// Runs merged in several rounds keep equal counts in byte order across run boundaries.
// The positions a set of shards holds, against counting them one by one: lists shorter and
// longer than N, and sets of several ranges as merges make them.
TEST(ShardSet, PositionsHeldAreCountedExactly)
{
    for (const char *ranges : {"1", "3", "1-2,4", "2-5", "1-5"}) {
        const std::optional<ShardSet> shards = ShardSet::parse("5", ranges);
        ASSERT_TRUE(shards) << ranges;
        for (std::int64_t list = 1; list <= 13; ++list) {
            std::int64_t held = 0;
            for (std::int64_t position = 1; position <= list; ++position)
                held += shards->holdsPosition(position);
            EXPECT_EQ(shards->positionsHeld(list), held) << ranges << " of a list of " << list;
        }
    }
}

TEST(CountOrder, ManyRunsMergedInRoundsKeepTheTableOrder)
{
    QTemporaryDir temp;
    const QByteArray oldTmpdir = qgetenv("TMPDIR");
    qputenv("TMPDIR", temp.path().toUtf8());
    std::vector<std::pair<std::string, std::uint64_t>> words;
    for (int i = 0; i < 3000; ++i) {
        char word[8];
        std::snprintf(word, sizeof word, "w%05d", i);
        words.push_back({word, std::uint64_t((i * 7919) % 13 + 1 + (i % 500 == 0 ? 1000000000000ULL : 0))});
    }
    {
        CountOrder order(600, 3);
        for (const auto &[word, count] : words)
            order.add(word, count);
        std::vector<std::pair<std::uint64_t, std::string>> got;
        ASSERT_TRUE(order.finish([&](std::string_view word, std::uint64_t count) {
            got.push_back({count, std::string(word)});
            return true;
        }));
        EXPECT_GT(order.runsWritten(), 100);
        std::vector<std::pair<std::uint64_t, std::string>> expected;
        expected.reserve(words.size());
        for (const auto &[word, count] : words)
            expected.push_back({count, word});
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(got, expected);
    }
    EXPECT_EQ(QDir(temp.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
    qputenv("TMPDIR", oldTmpdir);
}

TEST_F(PartialMergeTest, MatchCaseAndTextInputPartialsMergeAlike)
{
    const std::vector<Listed> list = MakeList(9, 30, 3);
    Partial p;
    p.options = {CountOptions::Layout::Combined, false, InputKind::Text}; // --match-case --text
    p.poppler = "none";
    const Outcome merged = Print(WriteShards(list, 3, p));
    EXPECT_EQ(merged.status, 0);
    EXPECT_EQ(merged.out, ExpectedTsv(list, false));
}

// A merge into a partial gives, for every shard, the partial of one run over the whole list;
// merged halves merge again into the same table.
TEST_F(PartialMergeTest, MergesFormATree)
{
    const std::vector<Listed> list = MakeList(17, 25, 4);
    for (const bool perFile : {false, true}) {
        Partial p;
        p.options.layout = perFile ? CountOptions::Layout::PerFile : CountOptions::Layout::Combined;
        const QStringList shards = WriteShards(list, 4, p);
        WritePartial(Path("whole.part"), list, p);
        RecordingHost host;
        EXPECT_EQ(MergeToPartial({shards[2], shards[0], shards[3], shards[1]}, host), ReadAll(Path("whole.part")));

        ASSERT_FALSE(MergeToPartial({shards[0], shards[2]}, host).isEmpty());
        QFile::remove(Path("odd.part"));
        ASSERT_TRUE(QFile::rename(Path("merged.part"), Path("odd.part")));
        ASSERT_FALSE(MergeToPartial({shards[3], shards[1]}, host).isEmpty());
        EXPECT_TRUE(ReadAll(Path("merged.part")).contains("\nshards\t4\t2,4\n"));
        const Outcome top = Print({Path("merged.part"), Path("odd.part")});
        EXPECT_EQ(top.status, 0);
        EXPECT_EQ(top.out, ExpectedTsv(list, perFile));
        EXPECT_EQ(host.refusals, QStringList());
    }
}

// One run in combined mode adds the joined text's counts to 32-bit counters: a sum past their
// range is reported with the step's number and leaves the counter at 0.
TEST_F(PartialMergeTest, WordTotalPastTheCountersRangeIsAnOverflowAsInOneRun)
{
    std::vector<Listed> list(2);
    list[0].path = "a.pdf";
    list[0].words = {{"many", 3000000000ULL}};
    list[1].path = "b.pdf";
    list[1].words = {{"few", 2}};
    const Outcome merged = Print(WriteShards(list, 2));
    EXPECT_EQ(merged.status, 0);
    EXPECT_TRUE(merged.out.startsWith("Word count\t0\n")) << merged.out.toStdString();
    EXPECT_TRUE(merged.out.endsWith("Words\tCount\nfew\t2\nmany\t3000000000\n"));
    ASSERT_EQ(merged.host.messages.size(), 1);
    EXPECT_TRUE(merged.host.messages[0].startsWith("Application Error|Overflow\r\n"));
    EXPECT_TRUE(merged.host.messages[0].contains("at line 540"));
}

TEST_F(PartialMergeTest, NoRowsGivesStatusOneAndTheNoTextMessage)
{
    std::vector<Listed> list(3);
    for (Listed &file : list)
        file.path = "scan.pdf", file.noText = true, file.text = {0, 3, 9, 9};
    list[1].unreadable = true;
    const Outcome merged = Print(WriteShards(list, 2));
    EXPECT_EQ(merged.status, 1);
    EXPECT_EQ(merged.out, ExpectedTsv(list, false));
    EXPECT_EQ(merged.host.messages.last(), "|No text was found in PDF(s).");
}

// Records of kinds this version does not know are skipped; a differing poppler only warns.
TEST_F(PartialMergeTest, UnknownRecordsAreSkippedAndPopplerVersionsOnlyWarn)
{
    const std::vector<Listed> list = MakeList(8, 20, 5);
    Partial p;
    p.options.layout = true ? CountOptions::Layout::PerFile : CountOptions::Layout::Combined;
    p.extraLines = {"pages\t1\tfolder 1/report-1.pdf\t3\t0\t0\t\t", "future-kind"};
    QStringList shards = WriteShards(list, 2, p);
    p.poppler = "23.02.0";
    p.shards = ShardSet::single(2, 2);
    WritePartial(shards[1], list, p);
    const Outcome merged = Print(shards);
    EXPECT_EQ(merged.status, 0);
    EXPECT_EQ(merged.out, ExpectedTsv(list, true));
    ASSERT_EQ(merged.host.warnings.size(), 1);
    EXPECT_TRUE(merged.host.warnings[0].contains("poppler 23.02.0")) << merged.host.warnings[0].toStdString();
}

// --summary: the report rows of every shard in list order, with the run's status and only the
// lines about files that gave no text (the report shows the pages). Partials of a version
// without the report cannot give it, and a report that misses a file is damage.
TEST_F(PartialMergeTest, SummaryIsTheWholeListsReport)
{
    std::vector<Listed> list(4);
    list[0].path = "a.pdf", list[0].text = {0, 4, 30, 25}, list[0].words = {{"one", 2}, {"two", 3}};
    list[1].path = "b.pdf", list[1].unreadable = true;
    list[2] = list[0];
    list[3].path = "scan.pdf", list[3].text = {0, 1, 2, 0};
    list[3].warning = "1 of 1 pages hold no text (1): scanned pages are not counted";
    Partial p;
    p.options.layout = true ? CountOptions::Layout::PerFile : CountOptions::Layout::Combined;
    for (int i : {0, 2}) {
        FileReport row{i, "a.pdf", true, {}, {5, {{2, 3}}, {{5, 5}}, {{4, 4}}}, 5, 4, 30, 25};
        p.report.push_back(row);
    }
    p.report.push_back({1, "b.pdf", false, "damaged PDF file", {}, 0, 0, 0, 0});
    p.report.push_back({3, "scan.pdf", true, {}, {1, {{1, 1}}, {}, {}}, 0, 1, 2, 0});
    // a.pdf has a blank page, told in its report record after the numbers; scan.pdf's record
    // has none, as records written before blank pages were told apart.
    const QByteArray row = "a.pdf\t5\t2-3\t4\t5\t5\t4\t30\t25\t\n";
    const QByteArray expected =
        "File\tPages\tPages without text\tBlank pages\tUnreadable pages\tWords\tLines\t"
        "Characters with spaces\tCharacters without spaces\tProblem\n"
        + row + "b.pdf\t\t\t\t\t\t\t\t\tdamaged PDF file\n" + row + "scan.pdf\t1\t1\t\t\t0\t1\t2\t0\t\n"
        + "Total\t11\t5 pages\t2 pages\t2 pages\t10\t9\t62\t50\t\n";
    for (const bool perFile : {true, false}) {
        p.options.layout = perFile ? CountOptions::Layout::PerFile : CountOptions::Layout::Combined;
        const Outcome merged = Print(WriteShards(list, 3, p), true, 0, false, true);
        EXPECT_EQ(merged.status, 0);
        EXPECT_EQ(merged.out, expected);
        EXPECT_EQ(merged.host.messages, QStringList{"unreadable b.pdf: damaged PDF file"});
        EXPECT_EQ(merged.host.refusals, QStringList());
    }

    // Without words anywhere: status 1 and the run's message, after the report.
    std::vector<Listed> scans{list[3]};
    Partial blank;
    blank.report = {p.report[3]};
    blank.report[0].position = 0;
    const Outcome none = Print(WriteShards(scans, 1, blank), true, 0, false, true);
    EXPECT_EQ(none.status, 1);
    EXPECT_EQ(none.host.messages, QStringList{"|No text was found in PDF(s)."});

    ASSERT_TRUE(QFile::copy(WriteShards(list, 3, p)[2], Path("whole-3.part")));
    p.report.pop_back();
    const QStringList missing = WriteShards(list, 3, p);
    const QStringList damaged = Print(missing, true, 0, false, true).host.refusals;
    ASSERT_EQ(damaged.size(), 1);
    EXPECT_TRUE(damaged[0].startsWith(missing[0] + ": damaged partial: line "));
    EXPECT_TRUE(damaged[0].endsWith(": a per-file report without a row for every file")) << damaged[0].toStdString();
    p.report.clear();
    const QStringList older = WriteShards(list, 3, p);
    const Outcome refused = Print(older, true, 0, false, true);
    EXPECT_EQ(refused.status, 2);
    EXPECT_EQ(refused.out, QByteArray());
    ASSERT_EQ(refused.host.refusals.size(), 1);
    EXPECT_TRUE(refused.host.refusals[0].startsWith(older[0] + ": holds no per-file report"));
    EXPECT_EQ(Print(older).status, 0) << "the word table needs no report";

    // A merge of partials with and without reports keeps none, and is a sound partial.
    RecordingHost host;
    const QByteArray merged = MergeToPartial({Path("whole-3.part"), older[0], older[1]}, host);
    EXPECT_EQ(host.refusals, QStringList());
    EXPECT_TRUE(ReadAll(Path("whole-3.part")).contains("\nreport\t3\ta.pdf\t5\t2-3\t5\t5\t4\t30\t25\t4\n"));
    EXPECT_FALSE(merged.contains("\nreport")) << merged.toStdString();
    EXPECT_EQ(Print({Path("merged.part")}).status, 0);
    EXPECT_EQ(Print({Path("merged.part")}).status, 0);
}

// A stop request (a signal) ends a long merge without a table and without its temporary files.
TEST_F(PartialMergeTest, StopRequestEndsTheMergeCleanly)
{
    const std::vector<Listed> list = MakeList(30, 600, 7);
    const Outcome stopped = Print(WriteShards(list, 3), true, 4096, true);
    EXPECT_EQ(stopped.status, PartialMerge::Stopped);
    EXPECT_EQ(stopped.out, QByteArray());
    EXPECT_EQ(stopped.host.refusals, QStringList());
}

// Every set of partials that cannot give the whole list's table is refused with one line
// naming the file and the reason, status 2, and no table.
struct Refusal
{
    const char *name;
    std::function<void(QStringList &shards, const QString &folder)> spoil;
    QString file; // the file named; "" for none
    QString reason;
};

class RefusedMerge : public PartialMergeTest, public ::testing::WithParamInterface<Refusal>
{
};

QByteArray Read(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void Write(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

TEST_P(RefusedMerge, WithOneLineAndNoTable)
{
    const Refusal &refusal = GetParam();
    // Enough words that the merge has spilled runs before it reaches a fault at the end.
    const std::vector<Listed> list = MakeList(12, 600, 6);
    QStringList shards = WriteShards(list, 3);
    refusal.spoil(shards, dir.path());
    for (const bool tsv : {true, false}) {
        const Outcome merged = Print(shards, tsv, 4096);
        EXPECT_EQ(merged.status, 2);
        EXPECT_EQ(merged.out, QByteArray());
        EXPECT_EQ(merged.host.messages, QStringList()) << "the run's messages come only with its table";
        ASSERT_EQ(merged.host.refusals.size(), 1);
        const QString expected =
            (refusal.file.isEmpty() ? QString() : dir.filePath(refusal.file)) + ": " + refusal.reason;
        EXPECT_TRUE(merged.host.refusals[0].startsWith(expected)) << merged.host.refusals[0].toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Partials, RefusedMerge,
    ::testing::Values(
        Refusal{"MissingShard", [](QStringList &s, const QString &) { s.removeAt(1); }, "", "shard 2 of 3 is missing"},
        Refusal{"ShardGivenTwice",
                [](QStringList &s, const QString &d) {
                    QFile::copy(s[0], d + "/again.part");
                    s << d + "/again.part";
                },
                "again.part", "shard 1 of 3 is given twice"},
        Refusal{"AnotherList",
                [](QStringList &s, const QString &) {
                    Partial p;
                    p.digest = QByteArray(64, 'b');
                    p.shards = ShardSet::single(3, 3);
                    WritePartial(s[2], MakeList(12, 600, 6), p);
                },
                "shard-3.part", "a partial of another file list than"},
        Refusal{"OtherOptions",
                [](QStringList &s, const QString &) {
                    Partial p;
                    p.options.ignoreCase = false;
                    p.shards = ShardSet::single(2, 3);
                    WritePartial(s[1], MakeList(12, 600, 6), p);
                },
                "shard-2.part", "counted with --match-case"},
        Refusal{"UnicodeWordsWithOthers",
                [](QStringList &s, const QString &) {
                    Partial p;
                    p.options.unicodeWords = true;
                    p.shards = ShardSet::single(3, 3);
                    WritePartial(s[2], MakeList(12, 600, 6), p);
                },
                "shard-3.part", "counted with --unicode"},
        Refusal{"OtherFormatVersion",
                [](QStringList &s, const QString &) {
                    Write(s[2], Read(s[2]).replace("tallivorn-partial\t1\n", "tallivorn-partial\t2\n"));
                },
                "shard-3.part", "partial of format version 2; this program reads version 1"},
        Refusal{"Truncated", [](QStringList &s, const QString &) { Write(s[2], Read(s[2]).chopped(30)); },
                "shard-3.part", "truncated partial"},
        Refusal{"Damaged",
                [](QStringList &s, const QString &) {
                    // The line count of the totals: nothing but the checksum can tell.
                    QByteArray bytes = Read(s[2]);
                    const qsizetype at = bytes.indexOf('\t', bytes.indexOf("\ntotals\t") + 8) + 1;
                    bytes[at] = bytes[at] == '9' ? '8' : char(bytes[at] + 1);
                    Write(s[2], bytes);
                },
                "shard-3.part", "damaged partial: its checksum does not match"},
        Refusal{"NotAPartial", [](QStringList &s, const QString &) { Write(s[0], "%PDF-1.4\nnot a partial\n"); },
                "shard-1.part", "not a partial file"},
        Refusal{"Empty", [](QStringList &s, const QString &) { Write(s[0], ""); }, "shard-1.part",
                "not a partial file"},
        Refusal{"Missing", [](QStringList &s, const QString &) { QFile::remove(s[1]); }, "shard-2.part",
                "cannot read: No such file or directory"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(PartialMergeTest, RangeAndPerMillionAreThoseOfOneRunInMemoryAndSpilled)
{
    // Files listed twice: the list repeats itself.
    std::vector<Listed> list = MakeList(17, 30, 7);
    const std::vector<Listed> again = list;
    list.insert(list.end(), again.begin(), again.end());
    for (const bool perFile : {false, true}) {
        Partial p;
        p.options.layout = perFile ? CountOptions::Layout::PerFile : CountOptions::Layout::Combined;
        p.wordFiles = true;
        const QStringList shards = WriteShards(list, 3, p);
        for (const std::size_t budget : {std::size_t(0), std::size_t(300)}) {
            const Outcome merged = Print(shards, true, budget, false, false, {true, true});
            EXPECT_EQ(merged.status, 0);
            EXPECT_EQ(merged.out, ExpectedColumnsTsv(list, perFile)) << perFile << " " << budget;
            EXPECT_EQ(merged.host.refusals, QStringList());
        }
        // Without the columns, the same table as before them.
        EXPECT_EQ(Print(shards).out, ExpectedTsv(list, perFile));
    }
}

TEST_F(PartialMergeTest, AlignedColumnsArePaddedToTheirTitles)
{
    std::vector<Listed> list(2);
    list[0].path = "a.pdf";
    list[0].words = {{"cat", 2}, {"ox", 1}};
    list[1].path = "b.pdf";
    list[1].words = {{"cat", 1}};
    Partial p;
    p.wordFiles = true;
    const Outcome merged = Print(WriteShards(list, 2, p), false, 0, false, false, {true, true});
    EXPECT_EQ(merged.status, 0);
    EXPECT_EQ(merged.out, QByteArray(" Word count: 4\n Line Count: 0\n Character Count With Spaces: 0\n"
                                     " Character Count Without Spaces: 0\n\n"
                                     "Words\tCount\tFiles\tPer million\t\n"
                                     "ox   \t1    \t1    \t250000.00  \t\n"
                                     "cat  \t3    \t2    \t750000.00  \t\n"));
}

// Partials written before the words carried their files still merge as before, and with
// --per-million, which needs nothing more; --range over them is refused.
TEST_F(PartialMergeTest, RangeOverPartialsWithoutTheWordsFilesIsRefused)
{
    const std::vector<Listed> list = MakeList(9, 20, 3);
    Partial older;
    QStringList shards = WriteShards(list, 2, older);
    const Outcome refused = Print(shards, true, 0, false, false, {true, false});
    EXPECT_EQ(refused.status, PartialMerge::Refused);
    EXPECT_EQ(refused.out, QByteArray());
    EXPECT_EQ(refused.host.refusals, QStringList{Path("shard-1.part")
                                                 + ": its words do not say in how many files they occur: a version of "
                                                   "tallivorn-count before --range wrote it; count its shard again"});
    const Outcome perMillion = Print(shards, true, 0, false, false, {false, true});
    EXPECT_EQ(perMillion.status, 0);
    // The table with both columns, less its "Files".
    const QByteArray both = ExpectedColumnsTsv(list, false);
    const qsizetype tableStart = both.indexOf("\n\n") + 2;
    QByteArray expected = both.first(tableStart);
    for (const QByteArray &line : both.sliced(tableStart).split('\n')) {
        if (line.isEmpty())
            continue;
        QList<QByteArray> fields = line.split('\t');
        fields.removeAt(2);
        expected += fields.join('\t') + '\n';
    }
    EXPECT_EQ(perMillion.out, expected);

    // Mixed with a newer partial the files are dropped from a merged partial, which still merges.
    Partial newer;
    newer.wordFiles = true;
    newer.shards = ShardSet::single(2, 2);
    WritePartial(shards[1], list, newer);
    RecordingHost host;
    const QByteArray merged = MergeToPartial(shards, host);
    EXPECT_EQ(host.refusals, QStringList());
    EXPECT_FALSE(merged.isEmpty());
    EXPECT_EQ(Print({Path("merged.part")}).out, ExpectedTsv(list, false));
    EXPECT_EQ(Print({Path("merged.part")}, true, 0, false, false, {true, false}).status, PartialMerge::Refused);
    // Newer partials all round keep them.
    WritePartial(shards[0], list, [] {
        Partial p;
        p.wordFiles = true;
        p.shards = ShardSet::single(1, 2);
        return p;
    }());
    RecordingHost again;
    MergeToPartial(shards, again);
    EXPECT_EQ(Print({Path("merged.part")}, true, 0, false, false, {true, true}).out, ExpectedColumnsTsv(list, false));
}

} // namespace
