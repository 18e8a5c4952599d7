/*
 * Checks a file's PDF header and identity, and maps a PDF read-only for the parser while the bus
 * error handler watches that mapping. It also keys the kept document by path, password and file
 * identity.
 */
#include "DocumentFile.h"

#include "converter/BusError.h"

#include <cstdio>
#include <fcntl.h>
#include <limits>
#include <string_view>
#include <sys/mman.h>
#include <unistd.h>

bool StartsLikePdf(const std::string &path)
{
    // poppler accepts the header anywhere in the first kilobyte.
    char head[1024];
    FILE *f = std::fopen(path.c_str(), "rb");
    if (!f)
        return false;
    const std::size_t n = std::fread(head, 1, sizeof head, f);
    std::fclose(f);
    return std::string_view(head, n).find("%PDF-") != std::string_view::npos;
}

bool SameFile(const struct stat &a, const struct stat &b)
{
    // Device and inode tell a different file apart; size and nanosecond times tell a rewritten or
    // touched one.
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size
           && a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec
           && a.st_ctim.tv_sec == b.st_ctim.tv_sec && a.st_ctim.tv_nsec == b.st_ctim.tv_nsec;
}

bool FileMapping::map(const std::string &path)
{
    unmap();
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat file;
    if (fd >= 0 && fstat(fd, &file) == 0 && S_ISREG(file.st_mode) && file.st_size > 0
        && file.st_size <= std::numeric_limits<int>::max()) {
        void *start = mmap(nullptr, std::size_t(file.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
        if (start != MAP_FAILED) {
            m_start = start;
            m_size = std::size_t(file.st_size);
            WatchMapping(m_start, m_size);
        }
    }
    if (fd >= 0)
        close(fd);
    return m_start != nullptr;
}

void FileMapping::unmap()
{
    if (!m_start)
        return;
    // Watching stops before munmap, so the handler never compares against an address range that is
    // gone.
    WatchMapping(nullptr, 0);
    munmap(m_start, m_size);
    m_start = nullptr;
    m_size = 0;
}

bool KeptDocumentKey::matches(const std::string &path, const struct stat &file, const std::string &password) const
{
    // An empty path means no document is kept. clear() empties it, and that alone blocks a match,
    // since m_file is left as it was.
    return !m_path.empty() && path == m_path && password == m_password && SameFile(file, m_file);
}

void KeptDocumentKey::set(const std::string &path, const struct stat &file, const std::string &password)
{
    m_path = path;
    m_file = file;
    m_password = password;
}

void KeptDocumentKey::clear()
{
    m_path.clear();
    m_password.clear();
}
