#include "GroupReaper.h"

#include <QFile>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

GroupReaper::GroupReaper(pid_t group, const QString &folder)
{
    // Both ends close on exec: no other child of the test may hold the pipe open. "$0" is the
    // group as kill takes it, "-PGID" (dash's kill knows no "--").
    int ends[2];
    if (group <= 0 || ::pipe2(ends, O_CLOEXEC) != 0)
        return;
    const QByteArray groupText = QByteArray::number(-group);
    const QByteArray folderBytes = QFile::encodeName(folder);
    char script[] = "read -r word; [ \"$word\" = done ] || { kill -KILL \"$0\"; [ -z \"$1\" ] || rm -rf -- \"$1\"; }";
    char shell[] = "/bin/sh";
    char option[] = "-c";
    char *argv[] = {
        shell,  option, script, const_cast<char *>(groupText.constData()), const_cast<char *>(folderBytes.constData()),
        nullptr};
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_adddup2(&files, ends[0], 0);
    // Nor the test's output: whoever reads it would wait for the watcher too.
    posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&files, 2, "/dev/null", O_WRONLY, 0);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
    const int spawned = posix_spawn(&m_watcher, shell, &files, &attributes, argv, environ);
    posix_spawn_file_actions_destroy(&files);
    posix_spawnattr_destroy(&attributes);
    ::close(ends[0]);
    if (spawned != 0) {
        m_watcher = -1;
        ::close(ends[1]);
        return;
    }
    m_pipe = ends[1];
}

GroupReaper::~GroupReaper()
{
    release();
}

void GroupReaper::release()
{
    if (m_pipe < 0)
        return;
    (void)!::write(m_pipe, "done\n", 5);
    ::close(m_pipe);
    m_pipe = -1;
    ::waitpid(m_watcher, nullptr, 0);
}
