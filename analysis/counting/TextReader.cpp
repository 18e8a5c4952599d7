/*
 * Reads converter text files whole. MappedFile opens a file and maps its bytes, ReadTextFile hands
 * those bytes to DecodeText, and GetFileText first checks that the file exists and tells the user
 * when it does not. The mapping lasts only as long as its MappedFile, so the string must be
 * decoded before that object goes.
 */
#include "TextReader.h"

#include "base/FileHelpers.h"
#include "base/LocalPath.h"
#include "base/RunFailure.h"
#include "base/UserInteraction.h"

#include <QStringDecoder>

#include <cerrno>
#include <cstring>

MappedFile::MappedFile(const QString &path)
{
    const int fd = OpenForReading(path);
    if (fd < 0 || !m_file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
        throw RunFailure(QStringLiteral("Cannot open %1: %2")
                             .arg(DisplayedPath(path), QString::fromLocal8Bit(std::strerror(errno))));
    const qint64 size = m_file.size();
    // An empty file is not mapped: m_bytes stays an empty span, and DecodeText turns it into an
    // empty text.
    if (size == 0)
        return;
    uchar *data = m_file.map(0, size);
    if (!data)
        throw RunFailure(QStringLiteral("Cannot read %1: %2").arg(DisplayedPath(path), m_file.errorString()));
    m_bytes = std::span<const char>(reinterpret_cast<const char *>(data), std::size_t(size));
}

QString ReadTextFile(const QString &path)
{
    const MappedFile file(path);
    return DecodeText(file.bytes());
}

QString DecodeText(std::span<const char> bytes)
{
    if (bytes.empty())
        return {};
    const auto first = static_cast<unsigned char>(bytes[0]);
    if (first == 0xFF || first == 0xFE) {
        // Bytes pair into little-endian units. For example, five bytes give two units plus one
        // U+FFFD for the odd last byte, so the string holds three characters.
        const qsizetype units = qsizetype(bytes.size() / 2);
        QString text(units + qsizetype(bytes.size() % 2), Qt::Uninitialized);
        for (qsizetype i = 0; i < units; ++i) {
            const auto low = static_cast<unsigned char>(bytes[2 * i]);
            const auto high = static_cast<unsigned char>(bytes[2 * i + 1]);
            text[i] = QChar(char16_t(low | (high << 8)));
        }
        if (bytes.size() % 2)
            text[units] = QChar::ReplacementCharacter;
        return text;
    }
    QStringDecoder decoder(QStringDecoder::Utf8,
                           QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    return decoder.decode(QByteArrayView(bytes.data(), qsizetype(bytes.size())));
}

QString GetFileText(const QString &path, UserInteraction &interaction)
{
    if (!FileExists(path)) {
        interaction.message(QStringLiteral("File not found"));
        return {};
    }
    return ReadTextFile(path);
}
