/*
 * Path and file helpers built on plain string work and on LocalPath, which turns paths into the
 * bytes the system wants.
 */
#include "FileHelpers.h"

#include "base/LocalPath.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <unistd.h>

bool FileExists(const QString &path)
{
    return FileSizeOf(path) >= 0;
}

QString StripExtension(const QString &path)
{
    // For "/data/v1.2/report" the name starts at 11 and the last dot is at 7, so nothing is cut;
    // "a.txt" gives "a".
    const qsizetype nameStart = path.lastIndexOf(QLatin1Char('/')) + 1;
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    // A dot that starts the name belongs to the name: ".report" has no extension.
    if (dot <= nameStart)
        return path;
    return path.left(dot);
}

void KillFile(const QString &path)
{
    unlink(LocalBytesFromPath(path).constData());
}

QString JoinPath(const QString &folder, const QString &name)
{
    QString joined = folder + QLatin1Char('/') + name;
    // replace collapses "///" only to "//", hence the loop; "/" and "x" first give "//x", then
    // "/x".
    while (joined.contains(QLatin1String("//")))
        joined.replace(QLatin1String("//"), QLatin1String("/"));
    return joined;
}

QString PdfTagForPath(const QString &path)
{
    const QString stem = StripExtension(path);
    // An unchanged length means StripExtension found no extension.
    if (stem.size() == path.size())
        return path;
    return stem + QLatin1String(".pdf");
}

QString FirstPlainFile(const QString &folder)
{
    const QStringList names = QDir(folder).entryList(QDir::Files, QDir::Unsorted);
    return names.isEmpty() ? QString() : names.first();
}

QString TemporaryPathPattern()
{
    QString folder = qEnvironmentVariable("TMPDIR");
    // An unset TMPDIR, or one that is not a folder, falls back to /tmp.
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        folder = QStringLiteral("/tmp");
    QString name = QCoreApplication::applicationName();
    if (name.isEmpty())
        name = QStringLiteral("tallivorn");
    return QDir(folder).filePath(name + QLatin1String("-XXXXXX"));
}
