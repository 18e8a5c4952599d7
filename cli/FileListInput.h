#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

// The whole list of files to count: the files named on the command line, then those of a
// list file (--files-from), one path per line or, with --null, ended by NUL bytes. A list is
// read as bytes: a line end ends an entry and nothing else is stripped; "-" is standard
// input. Only the files of one shard are kept, so a list of millions of paths costs the
// memory of the shard's share; the digest covers every entry.
struct ListedFiles
{
    QStringList paths;                   // the shard's files, in list order
    std::vector<std::int64_t> positions; // their places in the whole list, from 1
    std::int64_t total = 0;              // the number of entries in the whole list
    QByteArray digest;                   // SHA-256 of every entry followed by a NUL, in hex
    QString error;                       // one line naming what is wrong; empty when read
};

struct FileListSource
{
    QStringList commandLine;
    QString listFile; // empty: none
    bool nulSeparated = false;
    bool textInput = false; // "-" among the files is then standard input as well
    int shardIndex = 1;
    int shardCount = 1;
};

ListedFiles ReadListedFiles(const FileListSource &source);
