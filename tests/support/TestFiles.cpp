/*
 * Small file helpers for tests, built on QFile, QDir and an external unzip process.
 */
#include "TestFiles.h"

#include <QDir>
#include <QFile>
#include <QProcess>

bool WriteBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // Succeeds only if the file opens, every byte is written and the flush succeeds. An existing
    // file is truncated first.
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size() && file.flush();
}

QByteArray ReadBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

QStringList FolderEntries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

QString ZipPart(const QString &archive, const QString &part)
{
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), archive, part});
    // Only standard output is read, so unzip's error messages never end up in the returned text.
    unzip.waitForFinished();
    return QString::fromUtf8(unzip.readAllStandardOutput());
}
