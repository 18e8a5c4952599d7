/*
 * Builds the shard's share of the file list from the command-line paths, then from a list file or
 * standard input. The list is read in 1 MiB chunks and split on newline or NUL. ListBuilder
 * numbers every entry, adds it to a SHA-256 digest and keeps only entries whose position falls in
 * this shard, so the total and the digest cover the whole list. Any error returns a result
 * carrying just the message.
 */
#include "FileListInput.h"

#include "base/LocalPath.h"
#include "cluster/Shards.h"

#include <QCryptographicHash>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace {

class ListBuilder
{
public:
    explicit ListBuilder(const FileListSource &source)
        : m_source(source)
        , m_hash(QCryptographicHash::Sha256)
    {
    }

    void add(const QByteArray &entry)
    {
        m_hash.addData(entry);
        // A NUL after each entry keeps the digest unambiguous: entries "ab","c" and "a","bc" hash
        // differently.
        m_hash.addData(QByteArrayView("\0", 1));
        ++m_files.total;
        // Positions count from 1 over the whole list, command-line paths first, so every shard
        // agrees on which shard owns each entry.
        if (ShardOfPosition(m_files.total, m_source.shardCount) == m_source.shardIndex) {
            m_files.paths << PathFromLocalBytes(entry);
            m_files.positions.push_back(m_files.total);
        }
    }

    ListedFiles finish()
    {
        m_files.digest = m_hash.result().toHex();
        return std::move(m_files);
    }

    ListedFiles failed(const QString &error)
    {
        // A fresh result, so a failure carries no paths, positions, total or digest.
        ListedFiles files;
        files.error = error;
        return files;
    }

private:
    const FileListSource &m_source;
    QCryptographicHash m_hash;
    ListedFiles m_files;
};

} // namespace

ListedFiles ReadListedFiles(const FileListSource &source)
{
    ListBuilder list(source);
    const QString standardInput = QStringLiteral("-");
    const bool listFromStandardInput = source.listFile == standardInput;
    const auto bothStandardInput = [&] {
        return list.failed(source.listFile
                           + QLatin1String(": standard input cannot be both the file list and a text file (\"-\")"));
    };
    for (const QString &path : source.commandLine) {
        // Reading the list from standard input while "-" also names a text file is refused before
        // anything is read.
        if (listFromStandardInput && source.textInput && path == standardInput)
            return bothStandardInput();
        list.add(LocalBytesFromPath(path));
    }
    if (source.listFile.isEmpty())
        return list.finish();

    QFile file;
    const int fd = listFromStandardInput ? STDIN_FILENO : OpenForReading(source.listFile);
    // Standard input is left open when the QFile closes, since it belongs to the process; a list
    // file's descriptor is closed with it.
    const bool opened =
        fd >= 0
        && file.open(fd, QIODevice::ReadOnly,
                     listFromStandardInput ? QFileDevice::DontCloseHandle : QFileDevice::AutoCloseHandle);
    const QString cannotRead = source.listFile + QLatin1String(": cannot read the file list: ");
    if (!opened)
        return list.failed(cannotRead + QString::fromLocal8Bit(std::strerror(errno)));
    const char separator = source.nulSeparated ? '\0' : '\n';
    const QLatin1String unit = source.nulSeparated ? QLatin1String("entry") : QLatin1String("line");
    QByteArray chunk(1 << 20, Qt::Uninitialized);
    QByteArray entry;
    std::int64_t number = 0;
    for (qint64 n; (n = file.read(chunk.data(), chunk.size())) != 0;) {
        if (n < 0)
            return list.failed(cannotRead + file.errorString());
        const char *p = chunk.constData();
        const char *end = p + n;
        while (p < end) {
            const char *stop = static_cast<const char *>(std::memchr(p, separator, std::size_t(end - p)));
            if (!stop) {
                // No separator remains in this chunk, so the partial entry carries over into the
                // next read.
                entry.append(p, end - p);
                break;
            }
            entry.append(p, stop - p);
            p = stop + 1;
            ++number;
            if (entry.isEmpty())
                return list.failed(QStringLiteral("%1: %2 %3 is empty: every %2 names one file")
                                       .arg(source.listFile, unit)
                                       .arg(number));
            if (listFromStandardInput && source.textInput && entry == "-")
                return bothStandardInput();
            list.add(entry);
            entry.clear();
        }
    }
    // The last entry needs no separator after it.
    if (!entry.isEmpty()) {
        if (listFromStandardInput && source.textInput && entry == "-")
            return bothStandardInput();
        list.add(entry);
    }
    return list.finish();
}
