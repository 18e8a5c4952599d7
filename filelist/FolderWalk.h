#pragma once

#include <QElapsedTimer>
#include <QString>
#include <QStringList>

#include <functional>

// Lets the window handle its pending events during a walk; false asks the walk to stop.
using WalkYield = std::function<bool()>;

// A file-name pattern with "*" and "?" wildcards, matched case-insensitively as on the
// desktops whose users type them: "*.pdf" matches "Report.PDF". "*" and "*.*" match every
// name, with or without a dot.
class FilePattern
{
public:
    explicit FilePattern(const QString &pattern);
    bool matches(const QString &name) const;

private:
    QString m_folded;
    bool m_everything = false;
};

// Extends the list of folders (each ending with "/") with the folders below them, in level
// order: every folder one level below the given ones, then every folder two levels below,
// and so on; within one level grouped by parent, each parent's folders in the order the
// system lists them. Nothing is sorted. Hidden folders (a name starting with ".") are not
// entered, nor anything below them. A folder that cannot be read adds nothing; a link to a
// folder is followed, but no real folder is listed twice, so a link to a parent makes no
// loop. Without recurse only the given folders' own subfolders are added. The yield is
// called for every folder listed and every entry read; when it answers false the walk ends.
void CollectSubFolders(QStringList &folders, bool recurse, const WalkYield &yield = {});

// The bare names of the files in the one folder (with or without a trailing "/") that match
// the pattern, in the order the system lists them: hidden files too, links to files too;
// no folders, no broken links, nothing that is not a regular file. An unreadable folder
// gives no names.
QStringList ListFiles(const QString &folder, const QString &pattern);
QStringList ListFiles(const QString &folder, const FilePattern &pattern);

// Adds whole folder trees to a list: walks the tree first, then lists the matching files
// folder by folder, skipping names that start with "~" (editors' lock files). The rows
// reach the list in batches, before each yield and at the end, so a tree of many thousand
// files neither inserts row by row nor leaves the window without repaints; the window's
// events are let through about every 30 ms.
class FolderWalk
{
public:
    using AddRows = std::function<void(const QStringList &rows)>;

    FolderWalk(AddRows addRows, WalkYield yield, int yieldIntervalMs = 30);

    // False when the yield asked the walk to stop; the rows found until then are added.
    bool addFolder(const QString &folder, const QString &pattern);

private:
    bool yieldNow();
    bool maybeYield();
    void flush();

    AddRows m_addRows;
    WalkYield m_yield;
    QStringList m_pending;
    int m_yieldIntervalMs;
    QElapsedTimer m_sinceYield;
    bool m_stopped = false;
};
