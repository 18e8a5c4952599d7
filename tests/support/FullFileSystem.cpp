#include "FullFileSystem.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

namespace {

QString SystemError(const char *what)
{
    return QString::fromLatin1(what) + QLatin1String(": ") + QString::fromLocal8Bit(std::strerror(errno));
}

} // namespace

FullFileSystem::FullFileSystem()
{
    if (geteuid() != 0) {
        m_skipReason = QStringLiteral("mounting a small file system needs root");
        return;
    }
    if (!m_folder.isValid()) {
        m_skipReason = QStringLiteral("no temporary folder: ") + m_folder.errorString();
        return;
    }
    m_oldNamespace = open("/proc/self/ns/mnt", O_RDONLY | O_CLOEXEC);
    m_oldRoot = open("/", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    m_oldWorkingFolder = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // The mounts of the new namespace must not reach back into the system's.
    if (m_oldNamespace < 0 || unshare(CLONE_NEWNS) != 0
        || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
        m_skipReason = SystemError("cannot make a mount namespace of the test's own");
        return;
    }
    const QByteArray folder = QFile::encodeName(m_folder.path());
    if (mount("tmpfs", folder.constData(), "tmpfs", MS_NOSUID | MS_NODEV, "size=2m,mode=1777") != 0) {
        m_skipReason = SystemError("cannot mount a tmpfs");
        return;
    }
    m_mounted = true;
    if (!fill())
        m_skipReason = QStringLiteral("the small file system could not be filled");
}

FullFileSystem::~FullFileSystem()
{
    if (m_mounted)
        umount2(QFile::encodeName(m_folder.path()).constData(), MNT_DETACH);
    if (m_oldNamespace >= 0) {
        setns(m_oldNamespace, CLONE_NEWNS);
        close(m_oldNamespace);
    }
    // setns() put the root at the namespace's own, outside any chroot the test runs in: every
    // absolute path the test uses afterwards would name another file, and the leak checker
    // hangs at exit.
    if (m_oldRoot >= 0) {
        if (fchdir(m_oldRoot) == 0)
            (void)!chroot(".");
        close(m_oldRoot);
    }
    if (m_oldWorkingFolder >= 0) {
        (void)!fchdir(m_oldWorkingFolder);
        close(m_oldWorkingFolder);
    }
}

bool FullFileSystem::fill()
{
    QFile filler(m_folder.filePath(fillerName()));
    if (!filler.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered))
        return false;
    const QByteArray block(4096, 'x');
    // Written until the file system has no block left, then byte by byte into the last one.
    while (filler.write(block) == block.size()) {
    }
    while (filler.write("x", 1) == 1) {
    }
    return filler.error() == QFileDevice::ResourceError || filler.error() == QFileDevice::WriteError;
}

void FullFileSystem::makeRoom()
{
    QFile::remove(m_folder.filePath(fillerName()));
}
