// The options record: three fields as ever, and a fourth only for words in every language, so
// that partials counted without it keep their bytes and older partials still read.

#include "cluster/PartialFormat.h"
#include "cluster/PartialReader.h"
#include "cluster/PartialWriter.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <zlib.h>

namespace {

// A whole partial of one text that holds `word` twice, with `optionsLine` for its options
// record and a closing line that fits.
QByteArray PartialWith(const QByteArray &optionsLine, const char *word, bool tesseractLine = false)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    PartialHeader header;
    header.program = "0.1.0";
    header.poppler = "none";
    header.options.input = InputKind::Text;
    header.listDigest = QByteArray(64, 'a');
    header.positions = 1;
    header.shards = ShardSet::single(1, 1);
    PartialWriter writer(buffer, header);
    writer.totals(Totals{2, 0, 10, 9});
    writer.word(word, 2);
    writer.finish();
    QByteArray bytes = buffer.data();
    // PartialWriter writes only what CountOptions holds, so the options record it wrote is swapped
    // for the case's own line after the fact. With tesseractLine set, a "tesseract" record goes
    // just before it. This is how unknown, badly formed or reordered fields reach the reader.
    bytes.replace("options\t" + PartialFormat::OptionsField(header.options) + '\n',
                  (tesseractLine ? "tesseract\t5.3.0\noptions\t" : "options\t") + optionsLine + '\n');
    // The edit leaves the old closing line's count and checksum wrong, so everything from the last
    // "end\t" on is dropped and rebuilt below.
    bytes.truncate(bytes.lastIndexOf("end\t"));
    char crc[9];
    // CRC-32 of every byte before the closing line, printed as eight lowercase hex digits plus the
    // terminator that crc[9] leaves room for. crc32(0, nullptr, 0) gives zlib's starting value.
    std::snprintf(crc, sizeof crc, "%08lx",
                  crc32(crc32(0, nullptr, 0), reinterpret_cast<const Bytef *>(bytes.constData()), uInt(bytes.size())));
    // The count is taken before the closing line is added, so it counts only the lines above it.
    return bytes + "end\t" + QByteArray::number(bytes.count('\n')) + '\t' + crc + '\n';
}

// The options read back, or nothing with the reader's reason.
std::optional<CountOptions> ReadOptions(const QByteArray &bytes, QString &error)
{
    QTemporaryDir dir;
    QFile file(dir.filePath("one.part"));
    // A failed write returns nothing and leaves error as it was.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return std::nullopt;
    file.close();
    PartialReader reader(file.fileName());
    bool ok = reader.open();
    // Reading on to End runs every record through the reader, so a word the options don't allow
    // fails the case as surely as a bad header does.
    while (ok && reader.kind() != PartialReader::Kind::End)
        ok = reader.next();
    error = reader.error();
    // Options come back only if open and every next() succeeded.
    return ok ? std::optional(reader.header().options) : std::nullopt;
}

TEST(PartialOptions, TheFourthFieldIsWrittenOnlyForUnicodeWords)
{
    CountOptions options;
    options.input = InputKind::Text;
    // Default options give match-case=0, and the field holds three entries with no unicode entry.
    EXPECT_EQ(PartialFormat::OptionsField(options), "per-file=0\tmatch-case=0\ttext=1");
    options.unicodeWords = true;
    options.ignoreCase = false;
    // match-case is the inverse of ignoreCase, so clearing ignoreCase turns it to 1.
    EXPECT_EQ(PartialFormat::OptionsField(options), "per-file=0\tmatch-case=1\ttext=1\tunicode=1");
}

TEST(PartialOptions, ReadWithOrWithoutTheWordsAndOcrFields)
{
    struct Case
    {
        const char *line;
        const char *word;
        bool readable;
        bool unicode;
        const char *ocr = "";
        bool tesseractLine = false;
    };
    // Unreadable cases include: "受欢迎" without unicode=1, and "don't" with unicode=0. A unicode
    // value of 2 fails, as does a bare "unicode" with no value, an extra "stem" field, or unicode
    // placed before text. ocr fails without the tesseract line, and the tesseract line fails
    // without ocr. An empty ocr, a trailing "+", or ocr placed before unicode fail too.
    const Case cases[] = {
        {"per-file=0\tmatch-case=0\ttext=1", "cat", true, false},
        {"per-file=0\tmatch-case=0\ttext=1\tunicode=0", "cat", true, false},
        {"per-file=0\tmatch-case=0\ttext=1\tunicode=1", "cat", true, true},
        {"per-file=0\tmatch-case=0\ttext=1\tunicode=1", "受欢迎", true, true},
        {"per-file=0\tmatch-case=0\ttext=1", "受欢迎", false, false},
        {"per-file=0\tmatch-case=0\ttext=1\tunicode=0", "don't", false, false},
        {"per-file=0\tmatch-case=0\ttext=1\tunicode=2", "cat", false, false},
        {"per-file=0\tmatch-case=0\ttext=1\tunicode=1\tstem=1", "cat", false, false},
        {"per-file=0\tmatch-case=0\tunicode=1\ttext=1", "cat", false, false},
        {"per-file=0\tmatch-case=0\ttext=1\tunicode", "cat", false, false},
        // Pages read by OCR: their languages, and Tesseract's version in the line before.
        {"per-file=0\tmatch-case=0\ttext=1\tocr=eng+deu", "cat", true, false, "eng+deu", true},
        {"per-file=0\tmatch-case=0\ttext=1\tunicode=1\tocr=chi_sim", "受欢迎", true, true, "chi_sim", true},
        {"per-file=0\tmatch-case=0\ttext=1\tocr=eng", "cat", false, false, "", false},
        {"per-file=0\tmatch-case=0\ttext=1", "cat", false, false, "", true},
        {"per-file=0\tmatch-case=0\ttext=1\tocr=", "cat", false, false, "", true},
        {"per-file=0\tmatch-case=0\ttext=1\tocr=eng+", "cat", false, false, "", true},
        {"per-file=0\tmatch-case=0\ttext=1\tocr=eng\tunicode=1", "cat", false, false, "", true},
    };
    for (const Case &c : cases) {
        QString error;
        const std::optional<CountOptions> options = ReadOptions(PartialWith(c.line, c.word, c.tesseractLine), error);
        // ASSERT ends the loop at the first case whose readability is wrong, showing its line,
        // word and the reader's reason.
        ASSERT_EQ(options.has_value(), c.readable) << c.line << " " << c.word << ": " << error.toStdString();
        if (options) {
            EXPECT_EQ(options->unicodeWords, c.unicode) << c.line;
            EXPECT_EQ(options->input, InputKind::Text) << c.line;
            EXPECT_EQ(options->ocrLanguages, QString::fromLatin1(c.ocr)) << c.line;
        }
    }
}

TEST(PartialOptions, UnicodeWordsAreAnyUtf8WithoutTabsOrLineEnds)
{
    // In Unicode mode, apostrophes, underscores and multibyte UTF-8 count as word bytes.
    for (const char *good : {"Hello", "don't", "caf\xc3\xa9", "x86_64", "受欢迎"})
        EXPECT_TRUE(PartialFormat::IsWord(good, true)) << good;
    // An empty word is rejected. So are tab, LF and CR, a UTF-8 sequence cut short, and a lone
    // 0xff byte.
    for (const char *bad : {"", "a\tb", "a\nb", "a\rb", "caf\xc3", "\xff"})
        EXPECT_FALSE(PartialFormat::IsWord(bad, true)) << bad;
}

} // namespace
