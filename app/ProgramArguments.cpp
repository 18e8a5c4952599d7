/*
 * Reads the command line in one pass: arguments are taken as options until "--" and as paths after
 * it. The action starts as Open and becomes Refuse at the end only if an unknown option was seen.
 */
#include "ProgramArguments.h"

#include <QDir>

ProgramArguments ParseProgramArguments(const QStringList &arguments, const QString &currentFolder)
{
    ProgramArguments parsed;
    const QDir current(currentFolder);
    bool options = true;
    for (const QString &argument : arguments) {
        // After "--" every argument is taken as a path, even "-h".
        if (options && argument == QLatin1String("--")) {
            options = false;
        } else if (options && (argument == QLatin1String("--help") || argument == QLatin1String("-h"))) {
            // Help returns at once, which drops any paths and error gathered before it.
            parsed.action = ProgramArguments::Action::ShowHelp;
            return parsed;
        } else if (options && (argument == QLatin1String("--version") || argument == QLatin1String("-v"))) {
            // Version does not return, so a later "--help" still wins. A later unknown option is
            // still recorded, but the action stays ShowVersion.
            parsed.action = ProgramArguments::Action::ShowVersion;
        } else if (options && argument.startsWith(QLatin1Char('-')) && argument.size() > 1) {
            if (parsed.error.isEmpty())
                parsed.error = QLatin1String("unknown option ") + argument;
        } else if (!argument.isEmpty()) {
            // For example, "a/../b.pdf" in "/tmp" becomes "/tmp/b.pdf". Empty arguments are
            // skipped.
            parsed.paths << QDir::cleanPath(current.absoluteFilePath(argument));
        }
    }
    // The error refuses the command line only when no help or version was asked for.
    if (parsed.action == ProgramArguments::Action::Open && !parsed.error.isEmpty())
        parsed.action = ProgramArguments::Action::Refuse;
    return parsed;
}

QString ProgramUsage()
{
    return QStringLiteral(
        "Usage: tallivorn [FILE | FOLDER]...\n"
        "Counts the words, lines and characters in PDF files and shows how often each word occurs.\n"
        "\n"
        "Files given are listed as Add Files lists them; a folder adds every file of its tree, as a\n"
        "dropped folder does, in the order given.\n"
        "\n"
        "Options:\n"
        "  -h, --help     Show this help.\n"
        "  -v, --version  Show the version.\n");
}
