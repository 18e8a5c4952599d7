/*
 * Keeps a finished run's texts and its temporary work folder alive for later context lookups,
 * mapping each text only when first asked for. It also names work folders and cleans them up by
 * process id. RunFolderPattern puts the current pid into the folder name, and
 * RemoveLeftOverRunFolders reads that pid back and deletes only folders whose process no longer
 * exists.
 */
#include "RunTexts.h"

#include "counting/WordContexts.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cerrno>
#include <signal.h>
#include <unistd.h>

namespace {

QString temporaryFolder()
{
    QString folder = qEnvironmentVariable("TMPDIR");
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        folder = QStringLiteral("/tmp");
    return folder;
}

QString runFolderPrefix()
{
    QString name = QCoreApplication::applicationName();
    if (name.isEmpty())
        name = QStringLiteral("tallivorn");
    return name + QLatin1String("-run-");
}

bool processRuns(qint64 pid)
{
    // Signal 0 sends nothing and only checks the pid; EPERM means the process exists under another
    // user, so it still counts as running.
    return pid > 0 && (::kill(pid_t(pid), 0) == 0 || errno == EPERM);
}

} // namespace

RunTexts::RunTexts(const CountOptions &options, std::unique_ptr<QTemporaryDir> folder, std::vector<Text> texts)
    : m_options(options)
    , m_folder(std::move(folder))
    , m_texts(std::move(texts))
    , m_open(m_texts.size())
{
}

// The mapped texts are let go before their folder is removed.
RunTexts::~RunTexts()
{
    m_open.clear();
    m_folder.reset();
}

QString RunTexts::folderPath() const
{
    return m_folder ? m_folder->path() : QString();
}

std::span<const char> RunTexts::bytes(int index) const
{
    std::unique_ptr<ContextText> &open = m_open[std::size_t(index)];
    // The first call for an index opens its ContextText; later calls reuse it, and it stays mapped
    // until this object is destroyed.
    if (!open)
        open = std::make_unique<ContextText>(m_texts[std::size_t(index)].path);
    return open->bytes();
}

QString RunFolderPattern()
{
    return QDir(temporaryFolder())
        .filePath(runFolderPrefix() + QString::number(QCoreApplication::applicationPid()) + QLatin1String("-XXXXXX"));
}

int RemoveLeftOverRunFolders()
{
    const QString prefix = runFolderPrefix();
    QDir folder(temporaryFolder());
    int removed = 0;
    for (const QString &name :
         folder.entryList({prefix + QLatin1String("*-*")}, QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden)) {
        // For a name such as prefix + "1234-aBcDeF", the text after the prefix is "1234-aBcDeF"
        // and its first dash-separated section is "1234".
        const QString pidText = name.mid(prefix.size()).section(QLatin1Char('-'), 0, 0);
        bool ok = false;
        const qint64 pid = pidText.toLongLong(&ok);
        if (!ok || processRuns(pid))
            continue;
        const QFileInfo info(folder.filePath(name));
        // Only our own folders, never what a link points at.
        if (info.isSymLink() || !info.isDir() || info.ownerId() != ::getuid())
            continue;
        // removeRecursively gives a bool, added here as 0 or 1, so only fully removed folders are
        // counted.
        removed += QDir(info.filePath()).removeRecursively();
    }
    return removed;
}
