#pragma once

#include "TestFiles.h"

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <map>
#include <string>

// Running tallivorn-count as a separate process, the way a script runs it, and watching the
// files around it.

struct CountResult
{
    bool finished = false; // false: still running at the time-out, then killed
    bool crashed = false;
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

struct CountRun
{
    QStringList arguments;
    QString workingDirectory;           // empty: the test's own
    QString tempFolder;                 // becomes TMPDIR of the child; empty: inherited
    QMap<QString, QString> environment; // set (or, with an empty value, removed) for the child
    QStringList launcher;               // program and arguments put in front, e.g. setpriv
    QString program;                    // empty: CountProgram()
    int timeoutMs = 120000;
};

// The program under test, from the environment the test runner sets.
QString CountProgram();

CountResult RunCount(const CountRun &run);

// Every entry below a folder, hidden ones included, keyed by the path relative to it, with
// its type, size, permissions, modification time in nanoseconds and a digest of its bytes:
// two equal snapshots mean nothing was created, changed, touched or deleted.
using TreeSnapshot = std::map<std::string, std::string>;
TreeSnapshot SnapshotTree(const QString &folder);

// Sets a file's modification time to a whole second well in the past, so that a rewrite
// with the same bytes still shows.
bool SetOldModificationTime(const QString &path);
