#pragma once

#include <QDir>
#include <QTemporaryDir>

// A temporary folder in memory where the system has one: harnesses that go through files do
// so for every input, and a settings store syncs (and flushes to disk) on every write.
inline QTemporaryDir MemoryFolder()
{
    const QString shared = QStringLiteral("/dev/shm");
    if (QDir(shared).exists())
        return QTemporaryDir(shared + QStringLiteral("/tallivorn-fuzz-XXXXXX"));
    return QTemporaryDir();
}
