#include "FakeRunHost.h"
#include "ReferenceAnalysis.h"
#include "base/RunFailure.h"
#include "counting/TextReader.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class TextReaderTest : public ::testing::Test
{
protected:
    QString write(const QByteArray &bytes)
    {
        QString path = m_dir.filePath(QString::number(++m_files) + ".txt");
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
    QTemporaryDir m_dir;
    int m_files = 0;
};

TEST_F(TextReaderTest, ChoosesTheDecodingByTheFirstByte)
{
    // UTF-16 little-endian, mark kept.
    EXPECT_EQ(ReadTextFile(write(QByteArray("\xFF\xFEH\0i\0", 6))), QStringView(u"\uFEFFHi").toString());
    // The big-endian mark is read little-endian as well, swapping every unit.
    EXPECT_EQ(ReadTextFile(write(QByteArray("\xFE\xFF\0H", 4))), QStringView(u"\uFFFE\u4800").toString());
    // An odd last byte makes one replacement character.
    EXPECT_EQ(ReadTextFile(write(QByteArray("\xFF\xFEH\0i", 5))), QStringView(u"\uFEFFH\uFFFD").toString());
    // UTF-8, with a leading mark kept and each invalid byte replaced.
    EXPECT_EQ(ReadTextFile(write("\xEF\xBB\xBFna\xC3\xAFve\r\n")), QStringView(u"\uFEFFna\u00EFve\r\n").toString());
    EXPECT_EQ(ReadTextFile(write("a\xE2\x82z")), QStringView(u"a\uFFFD\uFFFDz").toString());
    // Control characters stay as they are.
    EXPECT_EQ(ReadTextFile(write("a\tb\fc\r\n")), "a\tb\fc\r\n");
}

TEST_F(TextReaderTest, AnEmptyFileIsAnEmptyText)
{
    EXPECT_EQ(ReadTextFile(write(QByteArray())), QString());
}

TEST_F(TextReaderTest, MissingFiles)
{
    FakeRunHost host;
    EXPECT_EQ(GetFileText(m_dir.filePath("absent.txt"), host.ui), QString());
    EXPECT_EQ(host.messages(), QStringList{"File not found"});
    EXPECT_THROW(ReadTextFile(m_dir.filePath("absent.txt")), RunFailure);
    EXPECT_EQ(GetFileText(write("text"), host.ui), "text");
    EXPECT_EQ(host.messages().size(), 1);
}

TEST_F(TextReaderTest, AgreesWithTheScannerOnWhatACharacterIs)
{
    const QByteArray bytes("\xF0\x9F\x98\x80 \xED\xA0\x80 \xC0\xAF \xF4\x90\x80\x80 x");
    EXPECT_EQ(ReadTextFile(write(bytes)), ReferenceDecode(bytes));
}

} // namespace
