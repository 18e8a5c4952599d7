#pragma once

#include <QFile>
#include <QString>

#include <span>

class UserInteraction;

// Converter text files are read whole. A first byte of 255 or 254 means UTF-16
// little-endian with the byte-order mark kept as the first character; anything else is
// UTF-8, where each byte of an invalid sequence becomes U+FFFD and a leading UTF-8 mark is
// kept as U+FEFF. An empty file is an empty text.

// Throws RunFailure when the file cannot be opened or read.
QString ReadTextFile(const QString &path);

// A converter text file's bytes, decoded as ReadTextFile decodes them.
QString DecodeText(std::span<const char> bytes);

// ReadTextFile for an existing file; for a missing one, says "File not found" and gives "".
QString GetFileText(const QString &path, UserInteraction &interaction);

// A file's bytes, mapped into memory for one pass over them.
class MappedFile
{
public:
    // Throws RunFailure when the file cannot be opened or mapped.
    explicit MappedFile(const QString &path);
    MappedFile(const MappedFile &) = delete;
    MappedFile &operator=(const MappedFile &) = delete;

    std::span<const char> bytes() const { return m_bytes; }

private:
    QFile m_file;
    std::span<const char> m_bytes;
};
