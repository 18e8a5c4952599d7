/*
 * Checks the plain-text export of a ResultTable byte for byte, both the saved file and the
 * clipboard text, then the yield hook and the atomic file write. Each ExportCase goes through
 * makeTable, which fills a table and a parallel tick list, and both text functions get that same
 * pair. The file tests work in a fresh QTemporaryDir and check the content, the permissions and
 * that no other entry remains.
 */
#include "TestFiles.h"
#include "counting/ResultTable.h"
#include "results/TextExport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <tuple>

namespace {

struct Row
{
    const char *tag; // per-file layout only
    const char *word;
    std::uint64_t count;
    bool ticked;
};

// The expected texts are compared with the UTF-8 bytes of the export, so every pad space, tab and
// CRLF must match exactly.
struct ExportCase
{
    const char *name;
    bool perFile;
    std::vector<Row> rows;
    const char *file;
    const char *clipboard;
};

// ticks[i] belongs to the i-th appended row, because each Row is appended as a one-row batch of
// its own.
std::pair<ResultTable, std::vector<bool>> makeTable(bool perFile, const std::vector<Row> &rows)
{
    ResultTable table;
    // The per-file layout puts a Filename column in front, which gives the three cells per line in
    // the per-file expectations.
    if (perFile)
        table.reset(
            {{QStringLiteral("Filename"), 5000}, {QStringLiteral("Words"), 1500}, {QStringLiteral("Count"), 1000}});
    else
        table.reset({{QStringLiteral("Words"), 6300}, {QStringLiteral("Count"), 1000}});
    std::vector<bool> ticks;
    for (const Row &row : rows) {
        table.appendRows(QString::fromUtf8(row.tag), {WordCount{row.word, row.count}});
        ticks.push_back(row.ticked);
    }
    return {std::move(table), std::move(ticks)};
}

} // namespace

// The file pads to header and cells and ends with an empty line; the clipboard pads to the
// cells alone and has neither header nor extra line end.
class TextExportTest : public ::testing::TestWithParam<ExportCase>
{
};

TEST_P(TextExportTest, FileAndClipboardToTheByte)
{
    const ExportCase &c = GetParam();
    const auto [table, ticks] = makeTable(c.perFile, c.rows);
    EXPECT_EQ(ResultsFileText(table, ticks).toUtf8(), QByteArray(c.file));
    EXPECT_EQ(ResultsClipboardText(table, ticks).toUtf8(), QByteArray(c.clipboard));
}

// In twoTickedRows the file pads to the headers "Words" and "Count", five characters each, while
// the clipboard pads to "abc" (3) and "12" (2). The unticked "abcdefgh" still makes the Words
// column 8 wide in both texts, though it is not written. With nothing ticked the file keeps its
// header and blank line and the clipboard is empty. "/b/c/é.pdf" is 10 characters and gets 3
// spaces to reach the 13 of "/a/report.pdf", so widths are counted in characters, not UTF-8 bytes.
INSTANTIATE_TEST_SUITE_P(
    Layouts, TextExportTest,
    ::testing::Values(
        ExportCase{"twoTickedRows",
                   false,
                   {{"", "abc", 12, true}, {"", "a", 7, true}},
                   "Words\tCount\t\r\nabc  \t12   \t\r\na    \t7    \t\r\n\r\n",
                   "abc\t12\t\r\na  \t7 \t\r\n"},
        ExportCase{"untickedLongestRowStillWidens",
                   false,
                   {{"", "abc", 12, true}, {"", "abcdefgh", 3, false}, {"", "ab", 1234567, true}},
                   "Words   \tCount  \t\r\nabc     \t12     \t\r\nab      \t1234567\t\r\n\r\n",
                   "abc     \t12     \t\r\nab      \t1234567\t\r\n"},
        ExportCase{"noTickedRows", false, {{"", "abc", 12, false}, {"", "a", 7, false}}, "Words\tCount\t\r\n\r\n", ""},
        ExportCase{
            "perFileColumnsPaddedIndependently",
            true,
            {{"/a/report.pdf", "is", 2, true}, {"/b/c/é.pdf", "information", 10, true}, {"/b/c/é.pdf", "x", 1, false}},
            "Filename     \tWords      \tCount\t\r\n"
            "/a/report.pdf\tis         \t2    \t\r\n"
            "/b/c/é.pdf   \tinformation\t10   \t\r\n\r\n",
            "/a/report.pdf\tis         \t2 \t\r\n"
            "/b/c/é.pdf   \tinformation\t10\t\r\n"}),
    [](const ::testing::TestParamInfo<ExportCase> &info) { return std::string(info.param.name); });

TEST(TextExport, YieldsOncePerRowInEachPass)
{
    const auto [table, ticks] = makeTable(false, {{"", "abc", 1, true}, {"", "de", 2, false}, {"", "f", 3, true}});
    int yields = 0;
    const QString text = ResultsClipboardText(table, ticks, [&] { ++yields; });
    // Three rows give six calls: each of the two passes calls the hook once per row, the unticked
    // "de" included.
    EXPECT_EQ(yields, 6);
    EXPECT_EQ(text, QStringLiteral("abc\t1\t\r\nf  \t3\t\r\n"));
}

TEST(WriteFileAtomically, ReplacesWholeFileAsUtf8WithoutMark)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("results")); // no extension added
    // The old content is 500 bytes, far longer than the new 4, so any leftover tail would show in
    // the read-back.
    ASSERT_TRUE(WriteBytes(path, QByteArray(500, 'x')));
    const auto mode = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup;
    ASSERT_TRUE(QFile::setPermissions(path, mode));
    // An empty QString means success, and the expected bytes have no UTF-8 byte order mark in
    // front.
    EXPECT_EQ(WriteFileAtomically(path, QStringLiteral("é\r\n").toUtf8()), QString());
    EXPECT_EQ(ReadBytes(path), QByteArray("\xc3\xa9\r\n"));
    // The current-user bits are masked out because Qt derives them from whoever runs the test; the
    // owner and group bits must come through unchanged.
    EXPECT_EQ(QFile::permissions(path) & ~(QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser),
              mode);
    // Hidden entries are listed too, so a leftover file of any name would fail the check.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("results")});
}

TEST(WriteFileAtomically, FailuresNameTheReasonAndLeaveTheTargetAlone)
{
    QTemporaryDir folder;
    const QString readOnly = folder.filePath(QStringLiteral("locked.txt"));
    ASSERT_TRUE(WriteBytes(readOnly, "old content"));
    ASSERT_TRUE(QFile::setPermissions(readOnly, QFileDevice::ReadOwner | QFileDevice::ReadGroup));
    // The read-only case gives this exact message, and the old content stays as it was.
    EXPECT_EQ(WriteFileAtomically(readOnly, "new"), QStringLiteral("The file is read-only."));
    EXPECT_EQ(ReadBytes(readOnly), QByteArray("old content"));

    // A missing parent folder gives some message, and the folder is not created on the way.
    EXPECT_FALSE(WriteFileAtomically(folder.filePath(QStringLiteral("missing/out.txt")), "new").isEmpty());
    EXPECT_FALSE(QFile::exists(folder.filePath(QStringLiteral("missing"))));

    const QString isFolder = folder.filePath(QStringLiteral("sub"));
    ASSERT_TRUE(QDir().mkdir(isFolder));
    EXPECT_FALSE(WriteFileAtomically(isFolder, "new").isEmpty());
    EXPECT_TRUE(QFileInfo(isFolder).isDir());
    // No temporary file is left behind by any of them.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList({QStringLiteral("locked.txt"), QStringLiteral("sub")}));
}
