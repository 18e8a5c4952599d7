/*
 * Writes the text file under a hidden temporary name and renames it into place. The name is kept
 * in a global buffer so a stop signal's handler can unlink the partial file. Create fills the
 * buffer, Commit clears it only after a successful rename, and Discard or the handler removes
 * whatever it still names.
 */
#include "TempFile.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The temporary file being written, if any. A fixed buffer, since the signal handler may only
// call async-signal-safe functions.
char g_tempPath[4096];

// Restores the default action and raises the signal again, so the process ends as that signal
// would have ended it.
void RemoveTempAndDie(int sig)
{
    if (g_tempPath[0])
        unlink(g_tempPath);
    std::signal(sig, SIG_DFL);
    raise(sig);
}

} // namespace

void RemoveTempFileNow()
{
    if (g_tempPath[0])
        unlink(g_tempPath);
}

void CatchStopSignals()
{
    for (const int sig : {SIGHUP, SIGINT, SIGTERM, SIGPIPE})
        std::signal(sig, RemoveTempAndDie);
}

bool TempFile::Create(const std::string &target)
{
    Discard();
    const std::size_t slash = target.find_last_of('/');
    const std::string dir = slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
    // For "dir/out.txt" the first try is "dir/.out.txt-XXXXXX.part"; the shorter name is tried
    // when the first one does not fit the buffer or mkstemps reports ENAMETOOLONG.
    for (const std::string &pattern : {dir + "." + name + "-XXXXXX.part", dir + ".pdftotext-XXXXXX.part"}) {
        if (pattern.size() >= sizeof g_tempPath)
            continue;
        std::strcpy(g_tempPath, pattern.c_str());
        // The 5 keeps the ".part" suffix out of the six X's that mkstemps replaces.
        m_fd = mkstemps(g_tempPath, 5);
        if (m_fd >= 0 || errno != ENAMETOOLONG)
            break;
    }
    if (m_fd < 0) {
        g_tempPath[0] = '\0';
        return false;
    }
    // mkstemps makes the file private; the text file gets the usual permissions.
    const mode_t mask = umask(0);
    umask(mask);
    fchmod(m_fd, 0666 & ~mask);
    return true;
}

bool TempFile::Write(const std::string &data)
{
    const char *p = data.data();
    std::size_t left = data.size();
    while (left > 0) {
        const ssize_t n = write(m_fd, p, left);
        // An interrupted write is retried, and a short write goes on with the rest.
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        p += n;
        left -= std::size_t(n);
    }
    return true;
}

bool TempFile::Commit(const std::string &target)
{
    // If close or rename fails, the path stays in the buffer, so a later Discard or the destructor
    // removes the temporary file.
    const bool ok = close(m_fd) == 0 && std::rename(g_tempPath, target.c_str()) == 0;
    m_fd = -1;
    if (ok)
        g_tempPath[0] = '\0';
    return ok;
}

void TempFile::Discard()
{
    // errno is kept so a caller reporting the failure that led here still sees its reason.
    const int saved = errno;
    if (m_fd >= 0)
        close(m_fd);
    m_fd = -1;
    if (g_tempPath[0])
        unlink(g_tempPath);
    g_tempPath[0] = '\0';
    errno = saved;
}
