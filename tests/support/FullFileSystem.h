#pragma once

#include <QString>
#include <QTemporaryDir>

// A small file system (a 2 MiB tmpfs) on a folder of its own, filled to its last byte, so that
// whatever a program writes there fails with "No space left on device". It is mounted in a
// private mount namespace of the calling thread, which the processes the test starts from that
// thread inherit: nothing outside the test sees it, and it goes with the object.
//
// Mounting needs root; skipReason() tells why no file system could be made otherwise.
class FullFileSystem
{
public:
    FullFileSystem();
    ~FullFileSystem();
    FullFileSystem(const FullFileSystem &) = delete;
    FullFileSystem &operator=(const FullFileSystem &) = delete;

    // Empty when the file system is mounted and full.
    const QString &skipReason() const { return m_skipReason; }
    // The folder it is mounted on; anyone may write there.
    QString path() const { return m_folder.path(); }
    // The name of the file that takes up the space.
    static QString fillerName() { return QStringLiteral("filler"); }

    // Takes up every free byte again; false when that could not be done.
    bool fill();
    // Frees the space again.
    void makeRoom();

private:
    QTemporaryDir m_folder;
    QString m_skipReason;
    int m_oldNamespace = -1;
    // Going back to the old namespace also moves the root and the working folder to its own:
    // a test run in a chroot must get them back.
    int m_oldRoot = -1;
    int m_oldWorkingFolder = -1;
    bool m_mounted = false;
};
