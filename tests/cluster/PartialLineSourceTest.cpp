// The lines of a partial as a whole: every line with its number, then a closing line whose line
// count and checksum match, with nothing after it. Any other file is refused with one reason.

#include "cluster/PartialLineSource.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>
#include <zlib.h>

namespace {

// The closing line that fits `body`: its number of lines and their CRC-32.
QByteArray ClosingLine(const QByteArray &body)
{
    char crc[9];
    std::snprintf(crc, sizeof crc, "%08lx",
                  crc32(crc32(0, nullptr, 0), reinterpret_cast<const Bytef *>(body.constData()), uInt(body.size())));
    return "end\t" + QByteArray::number(body.count('\n')) + '\t' + crc + '\n';
}

const QByteArray Body = "tallivorn-partial\t1\nw\tcat\t2\n";

struct Case
{
    const char *name;
    QByteArray bytes;
    std::int64_t lines; // read before the source stops
    QString error;      // none: the closing line checked out
};

void PrintTo(const Case &c, std::ostream *out)
{
    *out << c.name;
}

struct Outcome
{
    std::int64_t lines = 0;
    bool closed = false;
    QString error;
};

// Reads the lines as a partial's reader does, closing at the first line that starts "end".
Outcome ReadLines(const QString &path)
{
    PartialLineSource source(path);
    source.limitFirstLines(2, 16);
    Outcome outcome;
    if (source.open()) {
        while (source.next()) {
            EXPECT_EQ(source.lineNumber(), ++outcome.lines);
            const QByteArrayView line = source.line();
            if (line.startsWith("end\t")) {
                const QList<QByteArray> fields = line.toByteArray().split('\t');
                if (fields.size() == 3)
                    source.close(fields[1].toLongLong(), fields[2]);
                break;
            }
        }
    }
    outcome.closed = source.closed();
    outcome.error = source.error();
    return outcome;
}

class LineSource : public ::testing::TestWithParam<Case>
{
};

TEST_P(LineSource, ReadsToACheckedClosingLineOrRefuses)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("shard.part"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(GetParam().bytes), GetParam().bytes.size());
    file.close();

    const Outcome outcome = ReadLines(path);
    EXPECT_EQ(outcome.lines, GetParam().lines);
    EXPECT_EQ(outcome.error.toStdString(), GetParam().error.toStdString());
    EXPECT_EQ(outcome.closed, GetParam().error.isEmpty());
}

// Lines past the first buffer's worth, so that the checksum is taken over several reads.
QByteArray LongBody()
{
    QByteArray body = Body;
    for (int i = 0; i < 200000; ++i)
        body += "w\tword\t" + QByteArray::number(i + 1) + '\n';
    return body;
}

INSTANTIATE_TEST_SUITE_P(
    Files, LineSource,
    ::testing::Values(Case{"Good", Body + ClosingLine(Body), 3, {}},
                      Case{"GoodPastOneBuffer", LongBody() + ClosingLine(LongBody()), 200003, {}},
                      Case{"BadChecksum", QByteArray(Body).replace("cat", "car") + ClosingLine(Body), 3,
                           "damaged partial: its checksum does not match"},
                      Case{"NoClosingLine", Body, 2, "truncated partial: it ends before its closing line"},
                      Case{"WrongLineCount", Body + "w\tdog\t1\n" + ClosingLine(Body), 4,
                           "damaged partial: its closing line counts 2 lines, not 3"},
                      Case{"LastLineCutOff", (Body + ClosingLine(Body)).chopped(1), 2,
                           "truncated partial: it ends before its closing line"},
                      Case{"BytesAfterTheClosingLine", Body + ClosingLine(Body) + '\n', 3,
                           "damaged partial: bytes after its closing line"},
                      Case{"Empty", "", 0, "not a partial file (it is empty)"},
                      Case{"LongFirstLine", QByteArray(40, 'x'), 0, "not a partial file"},
                      Case{"LongSecondLine", "tallivorn-partial\t1\n" + QByteArray(40, 'x'), 1,
                           "damaged partial: line 2 is too long"},
                      Case{"LongLaterLineCutOff", Body + QByteArray(40, 'x'), 2,
                           "truncated partial: it ends before its closing line"}),
    [](const ::testing::TestParamInfo<Case> &info) { return std::string(info.param.name); });

TEST(LineSource, AFileThatCannotBeOpenedIsRefused)
{
    PartialLineSource source(QStringLiteral("/nonexistent/shard.part"));
    EXPECT_FALSE(source.open());
    EXPECT_TRUE(source.error().startsWith(QLatin1String("cannot read: "))) << source.error().toStdString();
}

} // namespace
