#pragma once

#include <QString>

// Small file and path helpers shared by the analysis, the file list and the windows.
// They absorb their own failures into their results.

// True when something (a file or a folder) exists at the path.
bool FileExists(const QString &path);

// The path without the extension of its file name. Only a "." inside the last path
// element counts, so "/data/v1.2/report" comes back unchanged, and a name's leading "."
// starts no extension (".report" has none).
QString StripExtension(const QString &path);

// Deletes the file; every failure is ignored.
void KillFile(const QString &path);

// folder + "/" + name, with every "//" collapsed, so the root folder "/" gives "/name".
QString JoinPath(const QString &folder, const QString &name);

// The name of the first plain file (not hidden, not a folder) that a listing of the folder
// gives, in the listing's own order; "" when there is none or the folder is missing.
QString FirstPlainFile(const QString &folder);

// A pattern for QTemporaryDir or QTemporaryFile: a name of this program's in the system's
// temporary folder, which is TMPDIR when that names a folder and /tmp otherwise (never "/",
// where a missing TMPDIR would otherwise lead).
QString TemporaryPathPattern();

// The tag of a file's rows in the per-file table: the path with its extension, whatever
// its case, written as ".pdf"; a path without extension stays as it is.
QString PdfTagForPath(const QString &path);
