#pragma once

// tallivorn-count run as a separate process on PDFs made by the test, with what every such run
// is checked for: it must never change, create or delete a file beside the PDFs, nor leave
// anything in its temporary folder.

#include "CountProcess.h"
#include "GTestPrinters.h"
#include "StandInConverter.h"
#include "TestPdf.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <unistd.h>

// The one line for a file that gave no text.
inline QByteArray FailureLine(const QString &path, const QByteArray &reason)
{
    return "tallivorn-count: " + path.toUtf8() + ": " + reason + "\n";
}

const QByteArray NoTextMessage = "No text was found in PDF(s).\n";

inline QByteArray Tsv(int words, int lines, int withSpaces, int withoutSpaces, bool perFile, const QStringList &rows)
{
    QByteArray out = "Word count\t" + QByteArray::number(words) + "\nLine Count\t" + QByteArray::number(lines)
                     + "\nCharacter Count With Spaces\t" + QByteArray::number(withSpaces)
                     + "\nCharacter Count Without Spaces\t" + QByteArray::number(withoutSpaces) + "\n\n"
                     + (perFile ? "Filename\tWords\tCount\n" : "Words\tCount\n");
    for (const QString &row : rows)
        out += row.toUtf8() + '\n';
    return out;
}

// Totals and header of a run that read no text at all.
const QByteArray NothingRead = Tsv(0, 0, 0, 0, false, {});

const QFileDevice::Permissions ReadOnlyFolder = QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup
                                                | QFileDevice::ExeGroup | QFileDevice::ReadOther
                                                | QFileDevice::ExeOther;
const QFileDevice::Permissions OpenFolder = ReadOnlyFolder | QFileDevice::WriteOwner;
const QFileDevice::Permissions WritableByAll = OpenFolder | QFileDevice::WriteGroup | QFileDevice::WriteOther;

class EndToEndTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Other users may read the PDFs (one test runs the program as another user).
        ASSERT_TRUE(QFile::setPermissions(root.path(), OpenFolder));
    }

    QString Path(const QString &name) const { return root.filePath(name); }

    QString MakePdf(const QString &name, const QList<QStringList> &pages = {{"Some words"}})
    {
        EXPECT_TRUE(QDir(root.path()).mkpath(QFileInfo(Path(name)).path()));
        EXPECT_TRUE(WriteTextPdf(Path(name), pages)) << name.toStdString();
        return Path(name);
    }

    QString MakeLockedPdf(const QString &name, const QString &user, const QString &owner,
                          const QList<QStringList> &pages)
    {
        QTemporaryDir plain;
        EXPECT_TRUE(QDir(root.path()).mkpath(QFileInfo(Path(name)).path()));
        const QString source = plain.filePath("plain.pdf");
        EXPECT_TRUE(WriteTextPdf(source, pages));
        EXPECT_TRUE(EncryptPdf(source, Path(name), user, owner)) << "qpdf could not encrypt " << name.toStdString();
        return Path(name);
    }

    // A stand-in converter: a shell script outside the PDFs' folder.
    QString MakeConverter(const QByteArray &script)
    {
        QString path = tools.filePath(QStringLiteral("converter-%1.sh").arg(++m_converters));
        EXPECT_TRUE(WriteBytes(path, StandInConverterScript(script)));
        EXPECT_TRUE(QFile::setPermissions(path, ReadOnlyFolder | QFileDevice::WriteOwner));
        return path;
    }

    // Runs the program in the PDFs' folder with its own TMPDIR, then checks that the folder
    // tree is exactly as it was and that the temporary folder is empty again.
    CountResult Run(const QStringList &arguments, CountRun run = {})
    {
        QTemporaryDir temp;
        EXPECT_TRUE(QFile::setPermissions(temp.path(), WritableByAll));
        run.arguments = arguments;
        run.tempFolder = temp.path();
        if (run.workingDirectory.isEmpty())
            run.workingDirectory = root.path();
        lastTemp = temp.path();

        const TreeSnapshot before = SnapshotTree(root.path());
        CountResult result = RunCount(run);
        EXPECT_TRUE(result.finished) << "tallivorn-count did not finish";
        EXPECT_FALSE(result.crashed) << result.err.toStdString();
        EXPECT_EQ(SnapshotTree(root.path()), before) << "files beside the PDFs were changed";
        EXPECT_EQ(FolderEntries(temp.path()), QStringList()) << "the run left files in its temporary folder";
        return result;
    }

    // Prepares `run` to run as an unprivileged user: as it is when the test is not run by
    // root; otherwise as nobody, through setpriv, with copies of the program and the converter
    // in a folder of /tmp, so that the run does not depend on where the build lies (a build
    // in /root cannot be entered by nobody). Gives the reason when no such run is possible.
    std::optional<std::string> RunUnprivileged(CountRun &run)
    {
        if (geteuid() != 0)
            return std::nullopt;
        const QString setpriv = QStandardPaths::findExecutable("setpriv");
        if (setpriv.isEmpty())
            return "running as root without setpriv: cannot run as an unprivileged user";
        const QStringList launcher = {setpriv, "--reuid=65534", "--regid=65534", "--clear-groups"};
        if (QProcess::execute(launcher.first(), launcher.mid(1) << "/bin/true") != 0)
            return "setpriv cannot switch to the user nobody here";
        m_programs = std::make_unique<QTemporaryDir>("/tmp/tallivorn-test-programs-XXXXXX");
        const QString count = m_programs->filePath("tallivorn-count");
        const QString converter = m_programs->filePath("pdftotext");
        if (!QFile::setPermissions(m_programs->path(), ReadOnlyFolder | QFileDevice::WriteOwner)
            || !QFile::copy(CountProgram(), count)
            || !QFile::copy(qEnvironmentVariable("TALLIVORN_CONVERTER"), converter)
            || !QFile::setPermissions(count, ReadOnlyFolder) || !QFile::setPermissions(converter, ReadOnlyFolder))
            return "cannot copy the programs into /tmp";
        run.launcher = launcher;
        run.program = count;
        run.environment["TALLIVORN_CONVERTER"] = converter;
        return std::nullopt;
    }

    QTemporaryDir root;
    QTemporaryDir tools;
    QString lastTemp;

private:
    int m_converters = 0;
    std::unique_ptr<QTemporaryDir> m_programs;
};
