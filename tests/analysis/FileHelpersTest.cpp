/*
 * Tests the path and file helpers: extension stripping that looks only at the last path component,
 * the PDF tag that replaces any extension with lower-case .pdf, joining without a doubled
 * separator, and existence checks and deletion that fail quietly.
 */
#include "base/FileHelpers.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(FileHelpers, StripExtensionLooksOnlyAtTheFileName)
{
    EXPECT_EQ(StripExtension("/home/u/report.pdf"), "/home/u/report");
    EXPECT_EQ(StripExtension("/home/u/archive.tar.gz"), "/home/u/archive.tar");
    EXPECT_EQ(StripExtension("/data/v1.2/report"), "/data/v1.2/report");
    EXPECT_EQ(StripExtension("report"), "report");
    // The dot belongs to a folder name, not to c, so nothing is stripped.
    EXPECT_EQ(StripExtension("/a/b./c"), "/a/b./c");
    // A leading dot starts a hidden name, not an extension; only a later dot starts one.
    EXPECT_EQ(StripExtension("/home/u/.report"), "/home/u/.report");
    EXPECT_EQ(StripExtension("/home/u/.report.pdf"), "/home/u/.report");
}

TEST(FileHelpers, PdfTagWritesTheExtensionAsLowerCasePdf)
{
    EXPECT_EQ(PdfTagForPath("/docs/Report.PDF"), "/docs/Report.pdf");
    EXPECT_EQ(PdfTagForPath("/docs/notes.txt"), "/docs/notes.pdf");
    // With no extension the path comes back unchanged, with no .pdf added.
    EXPECT_EQ(PdfTagForPath("/data/v1.2/report"), "/data/v1.2/report");
}

TEST(FileHelpers, JoinPathNeverDoublesTheSeparator)
{
    EXPECT_EQ(JoinPath("/home/u", "a.pdf"), "/home/u/a.pdf");
    EXPECT_EQ(JoinPath("/", "a.pdf"), "/a.pdf");
    EXPECT_EQ(JoinPath("/home/u/", "a.pdf"), "/home/u/a.pdf");
}

TEST(FileHelpers, FileExistsAndKillFileAbsorbTheirFailures)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("x.txt");
    EXPECT_FALSE(FileExists(path));
    EXPECT_FALSE(FileExists(QString()));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    EXPECT_TRUE(FileExists(path));
    KillFile(path);
    EXPECT_FALSE(FileExists(path));
    KillFile(path); // already gone: nothing happens
    // A path under folders that do not exist is absorbed too, with no exception.
    KillFile(dir.filePath("no/such/folder/file"));
}

} // namespace
