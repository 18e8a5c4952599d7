#pragma once

#include <QString>
#include <QStringList>

// What the program's command line asks for: files and folders to list at start-up (a file
// manager's "Open with" passes them), or only the help or the version, which need no display.
struct ProgramArguments
{
    enum class Action { Open, ShowHelp, ShowVersion, Refuse };

    Action action = Action::Open;
    // Absolute, in the order given.
    QStringList paths;
    // Why the command line is refused.
    QString error;
};

// Reads the arguments after the program's name. "--help"/"-h" and "--version"/"-v" win
// wherever they stand; "--" ends the options, so a file may be called "-x". Relative paths
// are taken from currentFolder.
ProgramArguments ParseProgramArguments(const QStringList &arguments, const QString &currentFolder);

QString ProgramUsage();
