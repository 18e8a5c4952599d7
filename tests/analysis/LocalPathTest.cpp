/*
 * Tests the conversion between file names as raw bytes and QString paths. Any byte string must
 * survive the round trip, and the displayed form must show U+FFFD for bytes that are not UTF-8.
 * File-system calls must use the byte form, so names that are not UTF-8 still resolve.
 */
#include "base/LocalPath.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

namespace {

// what labels the case in failure output; bytes is the name on disk and shown its displayed text.
struct NameCase
{
    const char *what;
    QByteArray bytes;
    QString shown;
};

// Every name comes back as its own bytes; it shows as its characters, with U+FFFD for each
// byte that is no UTF-8.
TEST(LocalPath, EveryNameKeepsItsBytes)
{
    const NameCase cases[] = {
        {"ASCII", "/data/report 1.pdf", "/data/report 1.pdf"},
        {"UTF-8",
         "/d/Gr\xC3\xBC\xC3\x9F"
         "e \xE4\xB8\xAD \xF0\x9F\x93\x84.pdf",
         "/d/Gr\u00FC\u00DFe \u4E2D \U0001F4C4.pdf"},
        {"Latin-1", "caf\xE9.pdf", "caf\uFFFD.pdf"},
        {"CP437 pair", "\x82\x8A.pdf", "\uFFFD\uFFFD.pdf"},
        {"truncated sequence at the end", "a\xC3", "a\uFFFD"},
        {"overlong slash", "\xC0\xAF", "\uFFFD\uFFFD"},
        {"encoded surrogate", "\xED\xB3\xA9", "\uFFFD\uFFFD\uFFFD"},
        {"past U+10FFFF", "\xF4\x90\x80\x80", "\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"valid after invalid", "\xFF\xC3\xA9", "\uFFFD\u00E9"},
    };
    // Each case is checked both ways. For example, the overlong C0 AF has two invalid bytes, so it
    // displays as two replacement characters and still returns those two bytes.
    for (const NameCase &c : cases) {
        const QString path = PathFromLocalBytes(c.bytes);
        EXPECT_EQ(LocalBytesFromPath(path), c.bytes) << c.what;
        EXPECT_EQ(DisplayedPath(path), c.shown) << c.what;
    }
    // A real character outside the BMP is a surrogate pair, not two escaped bytes.
    EXPECT_EQ(LocalBytesFromPath(u"\U0001DC80"), QByteArray("\xF0\x9D\xB2\x80"));
}

TEST(LocalPath, TheFileSystemIsAskedWithTheBytes)
{
    QTemporaryDir dir;
    // encodeName gives the temporary folder's own bytes; the appended folder and file names carry
    // Latin-1 bytes that are not valid UTF-8.
    const QByteArray folder = QFile::encodeName(dir.path()) + "/d\xE9j\xE0";
    const QByteArray file = folder + "/caf\xE9.pdf";
    // Made with POSIX calls on the bytes, so no Qt name conversion is involved in creating them.
    ASSERT_EQ(::mkdir(folder.constData(), 0700), 0);
    const int fd = ::open(file.constData(), O_WRONLY | O_CREAT, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, "12345", 5), 5);
    ::close(fd);

    EXPECT_TRUE(IsFolder(PathFromLocalBytes(folder)));
    EXPECT_TRUE(IsRegularFile(PathFromLocalBytes(file)));
    EXPECT_EQ(FileSizeOf(PathFromLocalBytes(file)), 5);
    const int opened = OpenForReading(PathFromLocalBytes(file));
    EXPECT_GE(opened, 0);
    ::close(opened);
    // The displayed form names nothing.
    EXPECT_EQ(FileSizeOf(DisplayedPath(PathFromLocalBytes(file))), -1);
    // The folder exists but is not a regular file.
    EXPECT_FALSE(IsRegularFile(PathFromLocalBytes(folder)));
    // A missing file makes OpenForReading return -1.
    EXPECT_EQ(OpenForReading(PathFromLocalBytes(folder + "/none.pdf")), -1);

    ::unlink(file.constData());
    ::rmdir(folder.constData());
}

} // namespace
