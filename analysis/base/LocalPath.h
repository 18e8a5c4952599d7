#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

// A Linux file name is bytes, and only most of them are UTF-8: archives from old Windows or
// Mac zip files hold names in Latin-1 or CP437. Paths are kept as text in the lists, the run
// and the reports, so the text must give back the very bytes the system gave. Valid UTF-8
// becomes its characters; every byte of an invalid sequence becomes a lone low surrogate,
// U+DC80 to U+DCFF (no valid UTF-8 decodes to one), and turns back into that byte when the
// path goes to the system. Such a path is shown with replacement characters, never opened
// through a display form.

// The path for the bytes the system gave (argv, a folder listing, a list file).
QString PathFromLocalBytes(QByteArrayView bytes);

// The bytes to hand the system (open, stat, the converter) for a path.
QByteArray LocalBytesFromPath(QStringView path);

// The path as a person reads it: each byte that was no UTF-8 shows as U+FFFD.
QString DisplayedPath(const QString &path);

// The file system's answers for a path given as text, whatever its bytes.
bool IsFolder(const QString &path);
bool IsRegularFile(const QString &path);
// -1 when there is nothing at the path.
qint64 FileSizeOf(const QString &path);

// Opens the file at the path for reading, by its bytes; -1 with errno set when it cannot.
int OpenForReading(const QString &path);
