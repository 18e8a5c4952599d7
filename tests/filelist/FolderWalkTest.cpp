/*
 * Tests a folder walk and its subfolder collector against real trees built in temporary folders.
 * The cases cover level order without sorting, extension patterns, hidden folders, links to
 * folders, unreadable folders, separators at the root, and stopping on request. The helpers build
 * a tree, run a FolderWalk that gathers every row it reports, and, under the superuser, repeat the
 * walk in a forked child that has dropped to an unprivileged user. Expected order comes from the
 * system's own unsorted listing, so no test depends on how the system orders names.
 */
#include "base/FileHelpers.h"
#include "filelist/FolderWalk.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Makes the files (and their folders) below the root; a name ending in "/" is an empty folder.
void makeTree(const QString &root, const QStringList &paths)
{
    // A path ending in "/" makes only that folder; any other path first makes its parent folders,
    // then an empty file. A failed QVERIFY returns from this helper only, but it still fails the
    // test.
    for (const QString &path : paths) {
        const QString full = root + QLatin1Char('/') + path;
        if (path.endsWith(QLatin1Char('/'))) {
            QVERIFY(QDir().mkpath(full));
            continue;
        }
        QVERIFY(QDir().mkpath(QFileInfo(full).path()));
        QFile file(full);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
}

// The folders directly in a folder, in the order the system lists them.
QStringList subfoldersAsListed(const QString &folder)
{
    // Unsorted keeps the system's order, which is the order the walk is expected to follow;
    // sorting here would hide a difference.
    return QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Unsorted);
}

QStringList walk(const QString &folder, const QString &pattern)
{
    QStringList rows;
    // Returning true from the second callback lets the walk run through every folder;
    // stopsWhenAsked returns false instead.
    FolderWalk([&rows](const QStringList &added) { rows << added; }, [] { return true; }).addFolder(folder, pattern);
    return rows;
}

QStringList sorted(QStringList list)
{
    list.sort();
    return list;
}

// The superuser reads every folder: the walk then runs in a child process as "nobody".
QStringList walkAsUnprivilegedUser(const QString &folder, const QString &pattern)
{
    // Without root rights the folder's permissions already apply, so the walk runs in this
    // process.
    if (geteuid() != 0)
        return walk(folder, pattern);
    int channel[2];
    if (pipe(channel) != 0)
        return {"no pipe"};
    const pid_t child = fork();
    if (child == 0) {
        close(channel[0]);
        // Groups and the group id are dropped before the user id, because once the user id is
        // dropped the process can no longer change its groups. If any step fails, "still root" is
        // sent so the comparison fails instead of passing by accident.
        const bool dropped = setgroups(0, nullptr) == 0 && setgid(65534) == 0 && setuid(65534) == 0;
        const QByteArray rows = dropped ? walk(folder, pattern).join('\n').toUtf8() : QByteArray("still root");
        [[maybe_unused]] const auto written = write(channel[1], rows.constData(), size_t(rows.size()));
        // _exit leaves the forked copy without running the test framework's exit handling or
        // static destructors.
        _exit(0);
    }
    // The parent closes its write end, so read reaches end of file once the child has exited.
    close(channel[1]);
    QByteArray rows;
    char buffer[4096];
    for (ssize_t n; (n = read(channel[0], buffer, sizeof buffer)) > 0;)
        rows.append(buffer, n);
    close(channel[0]);
    waitpid(child, nullptr, 0);
    // SkipEmptyParts turns an empty reply into an empty list rather than one empty row.
    return QString::fromUtf8(rows).split('\n', Qt::SkipEmptyParts);
}

} // namespace

class FolderWalkTest : public QObject
{
    Q_OBJECT

private slots:
    void levelOrderNeverSorted();
    void patterns_data();
    void patterns();
    void hiddenFoldersAreNotEntered();
    void linksToFoldersAreFollowedOnce();
    void unreadableFolderIsSkipped();
    void rootFolderGivesSingleSeparators();
    void stopsWhenAsked();
};

void FolderWalkTest::levelOrderNeverSorted()
{
    QTemporaryDir dir;
    const QString root = dir.path();
    // Names whose sorted order differs from level order.
    makeTree(root, {"z.pdf", "B/b.pdf", "A/a.pdf", "A/A1/a1.pdf", "A/A1/A1x/a1x.pdf", "B/0/"});

    // The expected list is root, then its subfolders as listed, then each one's children in that
    // parent order (A1, 0), then A1x, for example root/, A/, B/, A/A1/, B/0/, A/A1/A1x/.
    QStringList folders{root + "/"};
    CollectSubFolders(folders, true);
    QStringList expected{root + "/"};
    for (const QString &name : subfoldersAsListed(root))
        expected << root + "/" + name + "/";
    for (const QString &parent : subfoldersAsListed(root)) {
        for (const QString &name : subfoldersAsListed(root + "/" + parent))
            expected << root + "/" + parent + "/" + name + "/";
    }
    expected << root + "/A/A1/A1x/";
    QCOMPARE(folders, expected);

    // Files follow their folders: the chosen folder's own, then A and B as listed, A1, A1x.
    QStringList rows{root + "/z.pdf"};
    for (const QString &name : subfoldersAsListed(root))
        rows << root + "/" + name + "/" + name.toLower() + ".pdf";
    rows << root + "/A/A1/a1.pdf" << root + "/A/A1/A1x/a1x.pdf";
    QCOMPARE(walk(root, "*.pdf"), rows);

    // Without recurse, one level only.
    QStringList oneLevel{root + "/A/"};
    CollectSubFolders(oneLevel, false);
    QCOMPARE(oneLevel, QStringList({root + "/A/", root + "/A/A1/"}));
}

void FolderWalkTest::patterns_data()
{
    QTest::addColumn<QString>("extension");
    QTest::addColumn<QStringList>("names");
    // "~$lock.pdf" and the folder "sub.pdf" never appear, even for "*". The lists are in sorted
    // order because the walk's rows are sorted before the comparison.
    QTest::newRow("every file") << "*"
                                << QStringList{".hidden.pdf", "Y.PDF", "a.pdf.bak", "noext", "notes.txt", "x.pdf"};
    QTest::newRow("txt") << "txt" << QStringList{"notes.txt"};
    // The pattern becomes "*..pdf", which matches none of these names.
    QTest::newRow("leading dot") << ".pdf" << QStringList{};
    QTest::newRow("upper case") << "PDF" << QStringList{".hidden.pdf", "Y.PDF", "x.pdf"};
    QTest::newRow("question mark") << "p?f" << QStringList{".hidden.pdf", "Y.PDF", "x.pdf"};
    QTest::newRow("star inside") << "pdf*" << QStringList{".hidden.pdf", "Y.PDF", "a.pdf.bak", "x.pdf"};
}

void FolderWalkTest::patterns()
{
    QFETCH(QString, extension);
    QFETCH(QStringList, names);
    QTemporaryDir dir;
    makeTree(dir.path(),
             {"x.pdf", "Y.PDF", "notes.txt", ".hidden.pdf", "~$lock.pdf", "noext", "a.pdf.bak", "sub.pdf/"});
    QStringList expected;
    for (const QString &name : names)
        expected << dir.path() + "/" + name;
    QCOMPARE(sorted(walk(dir.path(), "*." + extension)), expected);
}

void FolderWalkTest::hiddenFoldersAreNotEntered()
{
    QTemporaryDir dir;
    makeTree(dir.path(), {".git/x.pdf", ".git/sub/y.pdf", "A/.h.pdf", "A/.cache/z.pdf", "A/ok.pdf"});
    // Files whose names start with a dot are listed, but folders whose names start with a dot are
    // not entered.
    QCOMPARE(sorted(walk(dir.path(), "*.*")), QStringList({dir.path() + "/A/.h.pdf", dir.path() + "/A/ok.pdf"}));
}

void FolderWalkTest::linksToFoldersAreFollowedOnce()
{
    QTemporaryDir dir;
    const QString root = dir.path();
    makeTree(root, {"a.pdf", "A/b.pdf", "A/A1/c.pdf", "B/"});
    QVERIFY(QFile::link(root, root + "/A/up"));           // a loop back to the top
    QVERIFY(QFile::link(root + "/A/A1", root + "/B/in")); // a second way into A1
    QVERIFY(QFile::link(root + "/A/b.pdf", root + "/B/linked.pdf"));
    QVERIFY(QFile::link(root + "/gone", root + "/broken.pdf"));
    QVERIFY(QFile::link(root + "/gone/", root + "/B/broken"));

    const QStringList rows = walk(root, "*.pdf");
    // A1 is listed once, through whichever way the walk reached it first.
    QCOMPARE(rows.size(), 4);
    QCOMPARE(rows.filter("c.pdf").size(), 1);
    QVERIFY(rows.contains(root + "/a.pdf"));
    QVERIFY(rows.contains(root + "/A/b.pdf"));
    QVERIFY(rows.contains(root + "/B/linked.pdf"));
}

void FolderWalkTest::unreadableFolderIsSkipped()
{
    QTemporaryDir dir;
    makeTree(dir.path(), {"locked/x.pdf", "open/y.pdf"});
    const auto open = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner | QFileDevice::ReadOther
                      | QFileDevice::ExeOther;
    // Owner and others get execute and read, so "nobody" can enter the root and "open"; "locked"
    // gets no permission at all.
    QFile::setPermissions(dir.path(), open);
    QFile::setPermissions(dir.path() + "/open", open);
    QFile::setPermissions(dir.path() + "/locked", QFileDevice::Permissions());
    const QStringList rows = walkAsUnprivilegedUser(dir.path(), "*.pdf");
    // Restored before the comparison so that QTemporaryDir can delete the tree even when the test
    // fails.
    QFile::setPermissions(dir.path() + "/locked", open);
    QCOMPARE(rows, QStringList{dir.path() + "/open/y.pdf"});
}

void FolderWalkTest::rootFolderGivesSingleSeparators()
{
    QStringList folders{"/"};
    CollectSubFolders(folders, false);
    // This relies on "/" having at least one subfolder.
    QVERIFY(folders.size() > 1);
    for (const QString &folder : folders.mid(1))
        QVERIFY2(!folder.contains("//") && folder.startsWith('/') && folder.endsWith('/'), qPrintable(folder));
    QCOMPARE(JoinPath("", "a.pdf"), QStringLiteral("/a.pdf"));
    // A folder given with its separator gets no second one.
    QTemporaryDir dir;
    makeTree(dir.path(), {"a.pdf", "A/b.pdf"});
    // Sorted, "A/b.pdf" comes before "a.pdf" because 'A' sorts before 'a'.
    QCOMPARE(sorted(walk(dir.path() + "/", "*")), QStringList({dir.path() + "/A/b.pdf", dir.path() + "/a.pdf"}));
}

void FolderWalkTest::stopsWhenAsked()
{
    QTemporaryDir dir;
    makeTree(dir.path(), {"a.pdf", "A/b.pdf", "A/A1/c.pdf"});
    int yields = 0;
    QStringList rows;
    FolderWalk walk([&rows](const QStringList &added) { rows << added; },
                    [&yields] {
                        ++yields;
                        return false;
                    },
                    0);
    // The walk stops after its first yield and reports no rows; a second addFolder also returns
    // false without yielding again, so the count stays at 1.
    QVERIFY(!walk.addFolder(dir.path(), "*"));
    QVERIFY(!walk.addFolder(dir.path(), "*"));
    QCOMPARE(yields, 1);
    QVERIFY(rows.isEmpty());
}

QTEST_GUILESS_MAIN(FolderWalkTest)
#include "FolderWalkTest.moc"
