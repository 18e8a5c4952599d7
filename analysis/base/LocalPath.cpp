/*
 * Maps file names between system bytes and QString without loss. Valid UTF-8 decodes normally, and
 * every other byte becomes a lone low surrogate that LocalBytesFromPath turns back into that byte.
 * The stat and open helpers all pass through LocalBytesFromPath, so paths read from the system
 * reach it again byte for byte.
 */
#include "LocalPath.h"

#include <fcntl.h>
#include <sys/stat.h>

namespace {

constexpr char16_t EscapeBase = 0xDC00;

bool isContinuation(unsigned char byte)
{
    return (byte & 0xC0) == 0x80;
}

// The length of the valid UTF-8 sequence at bytes[i] and its code point; 0 when the bytes
// there start no valid sequence (overlong forms, surrogates and values past U+10FFFF
// included).
int validSequence(QByteArrayView bytes, qsizetype i, char32_t &codePoint)
{
    const auto at = [&](qsizetype k) { return static_cast<unsigned char>(bytes[k]); };
    const unsigned char lead = at(i);
    int length = 0;
    char32_t minimum = 0;
    if (lead < 0x80) {
        codePoint = lead;
        return 1;
    } else if ((lead & 0xE0) == 0xC0) {
        // For C3 A9, C3 starts a two-byte form giving 0x03, then (0x03 << 6) | 0x29 = 0xE9, which
        // is at least 0x80, so this is é with length 2. C0 80 decodes to 0, below 0x80, and is
        // refused as overlong.
        length = 2, minimum = 0x80, codePoint = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, minimum = 0x800, codePoint = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, minimum = 0x10000, codePoint = lead & 0x07;
    } else {
        return 0;
    }
    if (i + length > bytes.size())
        return 0;
    for (int k = 1; k < length; ++k) {
        if (!isContinuation(at(i + k)))
            return 0;
        codePoint = (codePoint << 6) | (at(i + k) & 0x3F);
    }
    if (codePoint < minimum || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF))
        return 0;
    return length;
}

bool isEscapedByte(QStringView path, qsizetype i)
{
    const char16_t c = path[i].unicode();
    // A low surrogate after a high one is half of a real character.
    return c >= EscapeBase + 0x80 && c <= EscapeBase + 0xFF && (i == 0 || !path[i - 1].isHighSurrogate());
}

bool statPath(const QString &path, struct stat &st)
{
    // An empty path is refused before stat is called.
    return !path.isEmpty() && stat(LocalBytesFromPath(path).constData(), &st) == 0;
}

} // namespace

QString PathFromLocalBytes(QByteArrayView bytes)
{
    QString path;
    // Each byte yields at most one UTF-16 unit, so the byte count is enough room.
    path.reserve(bytes.size());
    for (qsizetype i = 0; i < bytes.size();) {
        char32_t codePoint = 0;
        const int length = validSequence(bytes, i, codePoint);
        if (length == 0) {
            // Only bytes from 0x80 up reach here, since ASCII always decodes, so escapes lie in
            // U+DC80 to U+DCFF. A lone Latin-1 é, byte E9, becomes U+DCE9.
            path += QChar(char16_t(EscapeBase + static_cast<unsigned char>(bytes[i])));
            ++i;
            continue;
        }
        path += QChar::fromUcs4(codePoint);
        i += length;
    }
    return path;
}

QByteArray LocalBytesFromPath(QStringView path)
{
    QByteArray bytes;
    bytes.reserve(path.size());
    qsizetype runStart = 0;
    for (qsizetype i = 0; i < path.size(); ++i) {
        if (!isEscapedByte(path, i))
            continue;
        // Text between escapes is converted in runs, so toUtf8 never sees a lone surrogate.
        bytes += path.mid(runStart, i - runStart).toUtf8();
        bytes += char(path[i].unicode() - EscapeBase);
        runStart = i + 1;
    }
    bytes += path.mid(runStart).toUtf8();
    return bytes;
}

QString DisplayedPath(const QString &path)
{
    QString shown = path;
    for (qsizetype i = 0; i < shown.size(); ++i) {
        if (isEscapedByte(path, i))
            shown[i] = QChar::ReplacementCharacter;
    }
    return shown;
}

bool IsFolder(const QString &path)
{
    struct stat st;
    return statPath(path, st) && S_ISDIR(st.st_mode);
}

bool IsRegularFile(const QString &path)
{
    struct stat st;
    return statPath(path, st) && S_ISREG(st.st_mode);
}

qint64 FileSizeOf(const QString &path)
{
    struct stat st;
    return statPath(path, st) ? qint64(st.st_size) : -1;
}

int OpenForReading(const QString &path)
{
    // O_CLOEXEC keeps the descriptor from passing into programs this process starts.
    return open(LocalBytesFromPath(path).constData(), O_RDONLY | O_CLOEXEC);
}
