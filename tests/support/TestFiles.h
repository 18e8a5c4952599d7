#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Files as tests write and inspect them.

bool WriteBytes(const QString &path, const QByteArray &bytes);
// The file's bytes, or "<missing>" when it cannot be read.
QByteArray ReadBytes(const QString &path);

// The names directly inside a folder, hidden ones included, sorted.
QStringList FolderEntries(const QString &folder);

// A part of a zip archive as stored in it, such as an .xlsx workbook's
// "xl/worksheets/sheet1.xml" (by `unzip -p`), as UTF-8.
QString ZipPart(const QString &archive, const QString &part);
