/*
 * Finds the stop lists as the readable .txt files in the data folder "stopwords", and builds a
 * language's list path by the same rule.
 */
#include "StopWordLanguages.h"

#include "base/ProgramPaths.h"

#include <QDir>

namespace {

const QLatin1String Suffix(".txt");

QString Folder()
{
    return ProgramPaths::DataFolder(QStringLiteral("stopwords"));
}

} // namespace

QStringList StopWordLanguages::Known()
{
    QStringList codes;
    const QStringList files =
        QDir(Folder()).entryList({QLatin1String("*") + Suffix}, QDir::Files | QDir::Readable, QDir::Name);
    for (const QString &file : files)
        codes << file.chopped(Suffix.size());
    return codes;
}

QString StopWordLanguages::ListPath(const QString &code)
{
    return Folder() + QLatin1Char('/') + code + Suffix;
}
