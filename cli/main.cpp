// tallivorn-count: the analysis of the Tallivorn window, for scripts.
#include "CountCommand.h"
#include "LocalPath.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <csignal>
#include <cstdio>

namespace {

void onSignal(int)
{
    CountCommand::requestStop();
}

int usageError(const QCommandLineParser &parser, const QString &reason)
{
    std::fprintf(stderr, "tallivorn-count: %s\n\n%s", qPrintable(reason), qPrintable(parser.helpText()));
    return 2;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("tallivorn-count"));
    QCoreApplication::setApplicationVersion(QStringLiteral(PROJECT_VERSION));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Counts the words, lines and characters of PDF files and how often each word occurs."));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption perFile(QStringLiteral("per-file"), QStringLiteral("Give separate counts for each file."));
    const QCommandLineOption matchCase(QStringLiteral("match-case"),
                                       QStringLiteral("Count words that differ in letter case separately."));
    const QCommandLineOption password(QStringLiteral("password"), QStringLiteral("Password for every PDF file."),
                                      QStringLiteral("PW"));
    const QCommandLineOption text(QStringLiteral("text"),
                                  QStringLiteral("The files are already extracted text, not PDF."));
    const QCommandLineOption tsv(QStringLiteral("tsv"), QStringLiteral("Print tab-separated values."));
    const QCommandLineOption summary(
        QStringLiteral("summary"),
        QStringLiteral("Print what each file holds (pages, pages without text, words, lines, characters) "
                       "instead of the word table."));
    parser.addOptions({perFile, matchCase, password, text, tsv, summary});
    parser.addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("The files to count."),
                                 QStringLiteral("FILE..."));

    // The arguments as the system gave them: a file name that is no UTF-8 keeps its bytes.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << PathFromLocalBytes(argv[i]);
    if (!parser.parse(arguments))
        return usageError(parser, parser.errorText());
    if (parser.isSet(QStringLiteral("help")))
        parser.showHelp(0);
    if (parser.isSet(QStringLiteral("version")))
        parser.showVersion();

    CountOptions options;
    options.perFile = parser.isSet(perFile);
    options.matchCase = parser.isSet(matchCase);
    options.textInput = parser.isSet(text);
    options.tsv = parser.isSet(tsv);
    options.summary = parser.isSet(summary);
    options.password = parser.value(password);
    options.files = parser.positionalArguments();
    if (options.files.isEmpty())
        return usageError(parser, QStringLiteral("No files added."));

    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    CountCommand command(std::move(options), stdout, stderr);
    return command.run();
}
