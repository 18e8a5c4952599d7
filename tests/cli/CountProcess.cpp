/*
 * Launches the program under test as a child process and collects its exit state and output. It
 * also records a folder tree as a map from relative path to a line giving the entry's type,
 * permissions, nanosecond modification time, size and SHA-256 digest. Two such snapshots taken
 * around a run are compared for equality. SetOldModificationTime backdates a file so that a
 * rewrite with the same bytes still changes a later snapshot.
 */
#include "CountProcess.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>

#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>

namespace fs = std::filesystem;

QString CountProgram()
{
    return qEnvironmentVariable("TALLIVORN_COUNT");
}

CountResult RunCount(const CountRun &run)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (!run.tempFolder.isEmpty())
        environment.insert(QStringLiteral("TMPDIR"), run.tempFolder);
    for (auto it = run.environment.cbegin(); it != run.environment.cend(); ++it) {
        // An empty value removes the variable instead of setting it empty, so a test can hide an
        // inherited variable from the child.
        if (it.value().isEmpty())
            environment.remove(it.key());
        else
            environment.insert(it.key(), it.value());
    }

    QStringList arguments = run.launcher;
    arguments << (run.program.isEmpty() ? CountProgram() : run.program) << run.arguments;
    // With a launcher, its first element is the program started and the count program becomes one
    // of its arguments: launcher {setpriv, --clear-groups} starts setpriv with [--clear-groups,
    // program, arguments...].
    const QString program = arguments.takeFirst();

    QProcess process;
    process.setProcessEnvironment(environment);
    if (!run.workingDirectory.isEmpty())
        process.setWorkingDirectory(run.workingDirectory);
    // Input comes from the null device, so the child never waits on the test's own input.
    process.setStandardInputFile(QProcess::nullDevice());
    process.start(program, arguments);

    CountResult result;
    result.finished = process.waitForFinished(run.timeoutMs);
    // After the time-out the child is killed and waited for without limit, so the status and
    // output read below come from a finished process; the killed child then reports crashed.
    if (!result.finished) {
        process.kill();
        process.waitForFinished(-1);
    }
    result.crashed = process.exitStatus() != QProcess::NormalExit;
    result.exitCode = process.exitCode();
    result.out = process.readAllStandardOutput();
    result.err = process.readAllStandardError();
    return result;
}

namespace {

std::string Describe(const fs::path &path)
{
    struct stat info
    {
    };
    // lstat does not follow symbolic links, so a link is described as "other" rather than as its
    // target.
    if (lstat(path.c_str(), &info) != 0)
        return "gone";
    std::string description = S_ISDIR(info.st_mode) ? "folder" : S_ISREG(info.st_mode) ? "file" : "other";
    // Keeps the permission, setuid, setgid and sticky bits; the type is given by the word before.
    description += " mode=" + std::to_string(info.st_mode & 07777);
    description += " mtime=" + std::to_string(info.st_mtim.tv_sec) + "." + std::to_string(info.st_mtim.tv_nsec);
    if (S_ISREG(info.st_mode)) {
        description += " size=" + std::to_string(info.st_size);
        QFile file(QString::fromStdString(path.string()));
        QCryptographicHash digest(QCryptographicHash::Sha256);
        if (file.open(QIODevice::ReadOnly) && digest.addData(&file))
            description += " sha256=" + digest.result().toHex().toStdString();
        else
            description += " unreadable";
    }
    return description;
}

} // namespace

TreeSnapshot SnapshotTree(const QString &folder)
{
    TreeSnapshot snapshot;
    std::error_code error;
    const fs::path top = folder.toStdString();
    // The folder's own time changes when a file is made in it, even one deleted again.
    snapshot["."] = Describe(top);
    for (auto it = fs::recursive_directory_iterator(top, error); !error && it != fs::recursive_directory_iterator();
         it.increment(error)) {
        const fs::path &path = it->path();
        snapshot[fs::relative(path, top).string()] = Describe(path);
    }
    // The walk stops at the first error, which is stored under its own key so that a failed walk
    // shows in the snapshot instead of passing as a shorter tree.
    if (error)
        snapshot["<walk failed>"] = error.message();
    return snapshot;
}

bool SetOldModificationTime(const QString &path)
{
    const timespec times[2] = {{1000000000, 0}, {1000000000, 0}}; // September 2001
    // Sets both the access and the modification time; flag 0 follows a symbolic link. Any failure
    // gives false.
    return utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0) == 0;
}
