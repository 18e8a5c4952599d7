#include "FolderWalk.h"

#include "base/FileHelpers.h"
#include "base/LocalPath.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <unordered_set>

// The walk reads folders with opendir/readdir: the entry types they report spare one stat
// per file, which is most of the cost of listing a large tree.

namespace {

class DirectoryReader
{
public:
    explicit DirectoryReader(const QString &path)
        : m_dir(opendir(LocalBytesFromPath(path).constData()))
    {
    }
    ~DirectoryReader()
    {
        if (m_dir)
            closedir(m_dir);
    }
    DirectoryReader(const DirectoryReader &) = delete;
    DirectoryReader &operator=(const DirectoryReader &) = delete;

    int fd() const { return dirfd(m_dir); }
    // The next entry; nothing at the end, or when the folder could not be opened or read.
    const dirent *next() { return m_dir ? readdir(m_dir) : nullptr; }

private:
    DIR *m_dir;
};

bool isDotOrDotDot(const char *name)
{
    return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

struct FolderId
{
    dev_t device;
    ino_t inode;
    bool operator==(const FolderId &) const = default;
};

struct FolderIdHash
{
    std::size_t operator()(const FolderId &id) const
    {
        return std::hash<ino_t>()(id.inode) * 31 + std::hash<dev_t>()(id.device);
    }
};

FolderId idOf(const struct stat &st)
{
    return {st.st_dev, st.st_ino};
}

bool callYield(const WalkYield &yield)
{
    return !yield || yield();
}

// Windows-style matching of "*" and "?", one folded character against another.
bool globMatches(QStringView pattern, QStringView name)
{
    qsizetype p = 0;
    qsizetype n = 0;
    qsizetype star = -1;
    qsizetype resume = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == QLatin1Char('*')) {
            star = p++;
            resume = n;
        } else if (p < pattern.size() && (pattern[p] == QLatin1Char('?') || pattern[p] == name[n].toCaseFolded())) {
            ++p;
            ++n;
        } else if (star >= 0) {
            p = star + 1;
            n = ++resume;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == QLatin1Char('*'))
        ++p;
    return p == pattern.size();
}

} // namespace

FilePattern::FilePattern(const QString &pattern)
    : m_folded(pattern.toCaseFolded())
    , m_everything(pattern == QLatin1String("*") || pattern == QLatin1String("*.*"))
{
}

bool FilePattern::matches(const QString &name) const
{
    return m_everything || globMatches(m_folded, name);
}

void CollectSubFolders(QStringList &folders, bool recurse, const WalkYield &yield)
{
    std::unordered_set<FolderId, FolderIdHash> seen;
    for (const QString &folder : std::as_const(folders)) {
        struct stat st;
        if (stat(LocalBytesFromPath(folder).constData(), &st) == 0)
            seen.insert(idOf(st));
    }
    const qsizetype given = folders.size();
    // The list grows while it is read: each folder's subfolders join its end, which is
    // exactly level order.
    for (qsizetype i = 0; i < folders.size() && (recurse || i < given); ++i) {
        const QString parent = folders[i];
        DirectoryReader reader(parent);
        if (!callYield(yield))
            return;
        while (const dirent *entry = reader.next()) {
            if (!callYield(yield))
                return;
            // ".", ".." and every hidden folder.
            if (entry->d_name[0] == '.')
                continue;
            if (entry->d_type != DT_DIR && entry->d_type != DT_LNK && entry->d_type != DT_UNKNOWN)
                continue;
            struct stat st;
            if (fstatat(reader.fd(), entry->d_name, &st, 0) != 0 || !S_ISDIR(st.st_mode))
                continue; // a file, or a broken link
            // Whatever its bytes: a name that is no UTF-8 keeps them (Latin-1 from an old zip).
            const QString name = PathFromLocalBytes(entry->d_name);
            // A link to a folder already listed (its parent, say) would list it again, or forever.
            if (!seen.insert(idOf(st)).second)
                continue;
            folders << parent + name + QLatin1Char('/');
        }
    }
}

QStringList ListFiles(const QString &folder, const FilePattern &pattern)
{
    QString path = folder;
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    DirectoryReader reader(path);
    QStringList names;
    while (const dirent *entry = reader.next()) {
        if (isDotOrDotDot(entry->d_name))
            continue;
        if (entry->d_type != DT_REG) {
            if (entry->d_type != DT_LNK && entry->d_type != DT_UNKNOWN)
                continue;
            struct stat st;
            if (fstatat(reader.fd(), entry->d_name, &st, 0) != 0 || !S_ISREG(st.st_mode))
                continue;
        }
        const QString name = PathFromLocalBytes(entry->d_name);
        if (pattern.matches(name))
            names << name;
    }
    return names;
}

QStringList ListFiles(const QString &folder, const QString &pattern)
{
    return ListFiles(folder, FilePattern(pattern));
}

FolderWalk::FolderWalk(AddRows addRows, WalkYield yield, int yieldIntervalMs)
    : m_addRows(std::move(addRows))
    , m_yield(std::move(yield))
    , m_yieldIntervalMs(yieldIntervalMs)
{
}

bool FolderWalk::addFolder(const QString &folder, const QString &pattern)
{
    if (m_stopped)
        return false;
    m_sinceYield.start();
    const FilePattern filePattern(pattern);
    QStringList folders{folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/')};
    CollectSubFolders(folders, true, [this] { return maybeYield(); });
    if (m_stopped)
        return false;
    for (const QString &entry : std::as_const(folders)) {
        const QString path = entry.chopped(1); // "" for the root folder; JoinPath makes "/name"
        const QStringList names = ListFiles(path, filePattern);
        for (const QString &name : names) {
            if (!name.startsWith(QLatin1Char('~')))
                m_pending << JoinPath(path, name);
        }
        if (!maybeYield())
            break;
    }
    flush();
    return !m_stopped;
}

bool FolderWalk::maybeYield()
{
    if (m_stopped)
        return false;
    if (m_sinceYield.elapsed() < m_yieldIntervalMs)
        return true;
    return yieldNow();
}

bool FolderWalk::yieldNow()
{
    // What is found so far is shown before the window repaints.
    flush();
    if (!callYield(m_yield))
        m_stopped = true;
    m_sinceYield.restart();
    return !m_stopped;
}

void FolderWalk::flush()
{
    if (m_pending.isEmpty())
        return;
    m_addRows(m_pending);
    m_pending.clear();
}
