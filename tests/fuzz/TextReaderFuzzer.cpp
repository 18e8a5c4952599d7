// The text reader on any bytes: UTF-16 where the first byte is 255 or 254 (with the mark or
// without, a text that merely starts with one of those bytes), UTF-8 otherwise. The decoded
// text must equal one built here byte by byte from the scanner's own UTF-8 steps, so the
// reader and the scanner agree on every invalid sequence; reading the bytes from a file gives
// the same text.

#include "FuzzCheck.h"
#include "counting/TextReader.h"
#include "counting/TextScanner.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstdint>

namespace {

QString expectedText(const unsigned char *p, const unsigned char *end)
{
    QString text;
    if (p == end)
        return text;
    if (*p == 0xFF || *p == 0xFE) {
        for (; end - p >= 2; p += 2)
            text += QChar(char16_t(p[0] | (p[1] << 8)));
        if (p != end)
            text += QChar::ReplacementCharacter;
        return text;
    }
    while (p < end) {
        if (*p < 0x80) {
            text += QChar(char16_t(*p++));
            continue;
        }
        const Utf8Step step = DecodeUtf8Step(p, end);
        if (step.bytes == 1) {
            text += QChar::ReplacementCharacter;
        } else {
            char32_t code = p[0] & (0xFF >> (step.bytes + 1));
            for (int i = 1; i < step.bytes; ++i)
                code = (code << 6) | (p[i] & 0x3F);
            // Not QString::fromUcs4, which drops a U+FEFF as a byte-order mark.
            if (QChar::requiresSurrogates(code)) {
                text += QChar(QChar::highSurrogate(code));
                text += QChar(QChar::lowSurrogate(code));
            } else {
                text += QChar(char16_t(code));
            }
        }
        p += step.bytes;
    }
    return text;
}

QString readThroughFile(const char *data, std::size_t size)
{
    static QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("text.txt"));
    QFile file(path);
    FUZZ_CHECK(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    FUZZ_CHECK(file.write(data, qint64(size)) == qint64(size));
    file.close();
    return ReadTextFile(path);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const auto *bytes = reinterpret_cast<const char *>(data);
    const QString text = DecodeText(std::span<const char>(bytes, size));
    FUZZ_CHECK(text == expectedText(data, data + size));
    FUZZ_CHECK(readThroughFile(bytes, size) == text);
    return 0;
}
