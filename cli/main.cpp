// tallivorn-count: the analysis of the Tallivorn window, for scripts, and its map and reduce
// steps for counting one file list on many machines.
#include "base/LocalPath.h"
#include "base/ProgramVersion.h"
#include "cli/ContextsOutput.h"
#include "cli/CountCommand.h"
#include "cli/FileListInput.h"
#include "cli/MergeCommand.h"
#include "cli/MessageLines.h"
#include "cluster/PartialFormat.h"
#include "cluster/Shards.h"
#include "conversion/Converter.h"
#include "counting/WordFilter.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QSaveFile>

#include <csignal>
#include <cstdio>

namespace {

// Installed in main for SIGINT and SIGTERM; it only passes the request on to
// CountCommand::requestStop, so ending the run is left to the command's own path back through
// runCount.
void onSignal(int)
{
    CountCommand::requestStop();
}

// Bad usage: one line that names what is wrong.
int usageError(const QString &reason)
{
    WriteLine(stderr, QLatin1String("tallivorn-count: ") + reason);
    // Status 2 is this program's usage status: the parsing helpers below print through here and
    // their callers return 2 too, so every rejected command line ends the same way.
    return 2;
}

// Each option is built once here, and the same objects are both registered with the parser in main
// and used to ask it what was set, so a name is written in one place only.
struct Options
{
    QCommandLineOption perFile{QStringLiteral("per-file"), QStringLiteral("Give separate counts for each file.")};
    QCommandLineOption matchCase{QStringLiteral("match-case"),
                                 QStringLiteral("Count words that differ in letter case separately.")};
    QCommandLineOption unicode{
        QStringLiteral("unicode"),
        QStringLiteral("Count words in every language: the text normalized to NFKC, case folded unless "
                       "--match-case, default ignorable characters removed and U+2019 read as an apostrophe, is cut "
                       "at Unicode word breaks (UAX #29, with dictionaries for Chinese, Japanese, Thai, Lao, Khmer and "
                       "Burmese); a segment holding a letter is a word. Without it a word is the ASCII letters "
                       "between spaces.")};
    QCommandLineOption password{QStringLiteral("password"), QStringLiteral("Password for every PDF file."),
                                QStringLiteral("PW")};
    QCommandLineOption text{QStringLiteral("text"), QStringLiteral("The files are already extracted text, not PDF.")};
    QCommandLineOption tsv{QStringLiteral("tsv"), QStringLiteral("Print tab-separated values.")};
    QCommandLineOption filesFrom{QStringLiteral("files-from"),
                                 QStringLiteral("Also count the files listed in LIST, one path per line, after those "
                                                "named on the command line (- reads the list from standard input)."),
                                 QStringLiteral("LIST")};
    QCommandLineOption null{QStringLiteral("null"), QStringLiteral("The paths in LIST end with NUL bytes, not lines.")};
    QCommandLineOption shard{QStringLiteral("shard"),
                             QStringLiteral("Count only shard K of N of the whole list: the files at list positions "
                                            "K, K+N, K+2N... (positions count from 1)."),
                             QStringLiteral("K/N")};
    QCommandLineOption partial{QStringLiteral("partial"),
                               QStringLiteral("Write the partial result to OUT, for a later --merge, instead of "
                                              "printing a table."),
                               QStringLiteral("OUT")};
    QCommandLineOption jobs{QStringLiteral("jobs"),
                            QStringLiteral("Run J converters side by side (default: one per processor this process "
                                           "may run on)."),
                            QStringLiteral("J")};
    QCommandLineOption summary{
        QStringLiteral("summary"),
        QStringLiteral("Print what each file holds (pages, pages without text, blank pages, words, lines, "
                       "characters) instead of the word table; with --merge, the whole list's.")};
    QCommandLineOption stopList{QStringLiteral("stop-list"),
                                QStringLiteral("Leave the words of FILE (UTF-8, one word a line, # begins a comment) "
                                               "out of the table. May be given more than once."),
                                QStringLiteral("FILE")};
    QCommandLineOption stopWords{
        QStringLiteral("stop-words"),
        QStringLiteral("Leave the built-in stop words of LANGUAGE (an ISO 639-1 code: en, de, fr...) out of the "
                       "table. May be given more than once."),
        QStringLiteral("LANGUAGE")};
    QCommandLineOption minLength{QStringLiteral("min-length"),
                                 QStringLiteral("Leave words shorter than N letters (1 to 1000) out of the table."),
                                 QStringLiteral("N")};
    QCommandLineOption range{QStringLiteral("range"),
                             QStringLiteral("Add the column Files: in how many of the listed files each word occurs.")};
    QCommandLineOption perMillion{QStringLiteral("per-million"),
                                  QStringLiteral("Add the column Per million: each word's count for every million "
                                                 "words, with two decimals (in a per-file table, of the file's "
                                                 "words).")};
    QCommandLineOption contexts{QStringLiteral("contexts"),
                                QStringLiteral("Print every occurrence of WORD (cleaned as a counted word is) in its "
                                               "context instead of the table: File, Page, Left, Word and Right, "
                                               "tab-separated, in list and text order."),
                                QStringLiteral("WORD")};
    QCommandLineOption contextWidth{
        QStringLiteral("context-width"),
        QStringLiteral("With --contexts, at most N characters (1 to 10000, default 60) each side of the word."),
        QStringLiteral("N")};
    QCommandLineOption ocr{QStringLiteral("ocr"),
                           QStringLiteral("Read the pages without text (scans) by OCR, with Tesseract.")};
    QCommandLineOption ocrLanguages{
        QStringLiteral("ocr-languages"),
        QStringLiteral("The languages of the pages read by OCR, as Tesseract names them, joined by + (eng+deu); "
                       "eng unless given."),
        QStringLiteral("LANGUAGES")};
    QCommandLineOption engine{QStringLiteral("engine"),
                              QStringLiteral("The library that reads the PDFs' text: poppler (exact, the default) or "
                                             "mupdf (faster; its text can differ a little)."),
                              QStringLiteral("ENGINE")};
    QCommandLineOption quiet{QStringLiteral("quiet"),
                             QStringLiteral("Show no progress line while the files convert on a terminal.")};
    QCommandLineOption merge{QStringLiteral("merge"),
                             QStringLiteral("Merge the partial results of every shard of a list (the arguments) into "
                                            "the table of one run over the whole list.")};
};

// The filters of the printed table; they change neither the totals nor a partial. False,
// after the usage error, when one is wrong.
bool ParseFilterChoice(const QCommandLineParser &parser, const Options &o, WordFilterChoice &choice)
{
    // Repeated --stop-words and --stop-list collect all their values; they are only gathered here,
    // and whether the languages and files exist is left to BuildWordFilter.
    choice.languages = parser.values(o.stopWords);
    choice.stopListFiles = parser.values(o.stopList);
    if (parser.isSet(o.minLength)) {
        bool ok = false;
        // toInt sets ok to false for text that is no whole number, such as "5x", and the range
        // test catches the rest: "0" converts but is below 1.
        choice.minLength = parser.value(o.minLength).toInt(&ok);
        if (!ok || choice.minLength < 1 || choice.minLength > WordFilterChoice::MaxLength) {
            usageError(QLatin1String("--min-length ") + parser.value(o.minLength)
                       + QLatin1String(": give a whole number from 1 to 1000"));
            return false;
        }
    }
    return true;
}

// --ocr and --ocr-languages: the languages, checked against the ones installed before any file
// is converted. False, after the error, when they are wrong.
bool ParseOcrOptions(const QCommandLineParser &parser, const Options &o, CountOptions &count)
{
    // Without --ocr, giving --ocr-languages alone is the error; the return is true exactly when it
    // was not given, so the message and the false come together.
    if (!parser.isSet(o.ocr)) {
        if (parser.isSet(o.ocrLanguages))
            usageError(QStringLiteral("--ocr-languages needs --ocr"));
        return !parser.isSet(o.ocrLanguages);
    }
    // count.input and count.engine must already be set by runCount: the first rules out text
    // input, the second picks whose installed languages are asked.
    if (count.input == InputKind::Text) {
        usageError(QStringLiteral("--ocr cannot be used with --text: text files have no pages to read"));
        return false;
    }
    // The languages are checked twice: first their form, by the test PartialFormat applies to
    // UTF-8 bytes, then against what the chosen engine can read; "eng+xyz" passes the first and
    // fails the second when xyz is not installed.
    const QString languages = parser.isSet(o.ocrLanguages) ? parser.value(o.ocrLanguages) : QStringLiteral("eng");
    if (!PartialFormat::IsOcrLanguages(languages.toUtf8())) {
        usageError(QLatin1String("--ocr-languages ") + languages
                   + QLatin1String(": give Tesseract's names of the languages joined by +, like eng+deu"));
        return false;
    }
    const QString missing = MissingOcrLanguage(languages, ConverterOcrLanguages(count.engine));
    if (!missing.isEmpty()) {
        usageError(MissingOcrLanguageMessage(missing));
        return false;
    }
    // Stored only after both checks pass, so a rejected value never reaches the run or a partial's
    // header.
    count.ocrLanguages = languages;
    return true;
}

// --contexts and --context-width. False, after the usage error, when they are wrong.
bool ParseContextsOptions(const QCommandLineParser &parser, const Options &o, CommandOptions &options)
{
    // Same pattern as the OCR options: --context-width alone is an error, and true comes back
    // exactly when neither option was given.
    if (!parser.isSet(o.contexts)) {
        if (parser.isSet(o.contextWidth))
            usageError(QStringLiteral("--context-width needs --contexts"));
        return !parser.isSet(o.contextWidth);
    }
    // names().first() is the long name the option was built with, so the message reads, for
    // instance, "--contexts cannot be used with --summary".
    for (const QCommandLineOption *option : {&o.merge, &o.partial, &o.summary}) {
        if (parser.isSet(*option)) {
            usageError(QLatin1String("--contexts cannot be used with --") + option->names().first());
            return false;
        }
    }
    options.contexts = true;
    options.contextsWord = parser.value(o.contexts);
    // The default goes in before the width is read, so it stays when --context-width is absent.
    options.contextWidth = DefaultContextWidth;
    if (parser.isSet(o.contextWidth)) {
        bool ok = false;
        options.contextWidth = parser.value(o.contextWidth).toInt(&ok);
        if (!ok || options.contextWidth < 1 || options.contextWidth > MaxContextWidth) {
            usageError(QLatin1String("--context-width ") + parser.value(o.contextWidth)
                       + QLatin1String(": give a whole number from 1 to 10000"));
            return false;
        }
    }
    return true;
}

// The reduce step. Every option that changes how words are counted is refused, since each partial
// carries its own count options; only the filters, the optional columns and the choice among a new
// partial, a summary and a table apply here.
int runMerge(const QCommandLineParser &parser, const Options &o)
{
    // Checked ahead of the general list so that --context-width on its own also gets the
    // --contexts message.
    if (parser.isSet(o.contexts) || parser.isSet(o.contextWidth))
        return usageError(QStringLiteral("--contexts cannot be used with --merge"));
    for (const QCommandLineOption *option : {&o.perFile, &o.matchCase, &o.unicode, &o.password, &o.text, &o.filesFrom,
                                             &o.null, &o.shard, &o.jobs, &o.ocr, &o.ocrLanguages, &o.engine}) {
        if (parser.isSet(*option))
            return usageError(QLatin1String("--") + option->names().first()
                              + QLatin1String(" cannot be used with --merge: the partials say how they were counted"));
    }
    // With --merge the positional arguments are the partial files, not files to count.
    const QStringList partials = parser.positionalArguments();
    if (partials.isEmpty())
        return usageError(QStringLiteral("--merge needs the partial files to merge"));
    WordFilterChoice filter;
    // ParseFilterChoice has already printed its error, so only the status is returned.
    if (!ParseFilterChoice(parser, o, filter))
        return 2;
    // Checked before any partial is read; the merge builds it again in the partials' mode.
    if (const BuiltWordFilter built = BuildWordFilter(filter, CountOptions()); !built.ok())
        return usageError(built.error);
    MergeCommand command(partials, stdout, stderr);
    command.setFilter(filter);
    // The two flags are range then per million, in the same order runCount gives its columns.
    command.setOptionalColumns({parser.isSet(o.range), parser.isSet(o.perMillion)});
    // Only one output is made, by this precedence: --partial over --summary over the table; --tsv
    // matters only to the last two.
    if (parser.isSet(o.partial))
        return command.writePartial(parser.value(o.partial));
    if (parser.isSet(o.summary))
        return command.printSummary(parser.isSet(o.tsv));
    return command.printTable(parser.isSet(o.tsv));
}

// The map step, or a plain count. Cheap argument checks come first, then the file list is read,
// then the OCR languages are checked against those installed, and only then is the partial opened
// and the command run; each refusal prints one line and returns 2.
int runCount(const QCommandLineParser &parser, const Options &o)
{
    FileListSource source;
    source.commandLine = parser.positionalArguments();
    source.textInput = parser.isSet(o.text);
    // An empty value, as from --files-from=, is refused here; the help text names - as standard
    // input.
    if (parser.isSet(o.filesFrom)) {
        source.listFile = parser.value(o.filesFrom);
        if (source.listFile.isEmpty())
            return usageError(QStringLiteral("--files-from needs the name of a list file (- for standard input)"));
    }
    source.nulSeparated = parser.isSet(o.null);
    // --null only describes the list file, so without --files-from it has nothing to apply to.
    if (source.nulSeparated && source.listFile.isEmpty())
        return usageError(QStringLiteral("--null needs --files-from: it says how the list's paths are separated"));
    // ParseShardArgument gives its own message; the parsed K and N go into the source that
    // ReadListedFiles reads below.
    if (parser.isSet(o.shard)) {
        const ShardArgument shard = ParseShardArgument(parser.value(o.shard));
        if (!shard.error.isEmpty())
            return usageError(shard.error);
        source.shardIndex = shard.index;
        source.shardCount = shard.count;
    }
    CommandOptions options;
    if (parser.isSet(o.jobs)) {
        bool ok = false;
        options.jobs = parser.value(o.jobs).toInt(&ok);
        // Accepted from 1 to 4096; without --jobs, options.jobs keeps the default of
        // CommandOptions.
        if (!ok || options.jobs < 1 || options.jobs > 4096)
            return usageError(QLatin1String("--jobs ") + parser.value(o.jobs)
                              + QLatin1String(": give the number of converters, from 1 to 4096"));
    }
    options.count.layout = parser.isSet(o.perFile) ? CountOptions::Layout::PerFile : CountOptions::Layout::Combined;
    // Case is folded unless --match-case, so the flag is stored inverted.
    options.count.ignoreCase = !parser.isSet(o.matchCase);
    options.count.unicodeWords = parser.isSet(o.unicode);
    options.count.input = source.textInput ? InputKind::Text : InputKind::Pdf;
    options.quiet = parser.isSet(o.quiet);
    // The name is checked before the clash with --text, so "--text --engine foo" reports the
    // unknown name first. The engine must be set before BuildWordFilter and ParseOcrOptions, which
    // both read options.count.
    if (parser.isSet(o.engine)) {
        const std::optional<TextEngine> engine = EngineNamed(parser.value(o.engine));
        if (!engine)
            return usageError(QLatin1String("--engine ") + parser.value(o.engine)
                              + QLatin1String(": give poppler or mupdf"));
        if (source.textInput)
            return usageError(QStringLiteral("--engine cannot be used with --text: text files are not converted"));
        options.count.engine = *engine;
    }
    WordFilterChoice filter;
    if (!ParseFilterChoice(parser, o, filter))
        return 2;
    // Built from this run's count options rather than the defaults runMerge uses for its test
    // build; its error text becomes a usage error.
    BuiltWordFilter built = BuildWordFilter(filter, options.count);
    if (!built.ok())
        return usageError(built.error);
    options.filter = std::move(built.filter);
    options.columns = {parser.isSet(o.range), parser.isSet(o.perMillion)};
    // Parsed after the filter and columns; it refuses --contexts together with --partial, --merge
    // or --summary.
    if (!ParseContextsOptions(parser, o, options))
        return 2;
    QString partialPath;
    if (parser.isSet(o.partial)) {
        partialPath = parser.value(o.partial);
        if (partialPath.isEmpty())
            return usageError(QStringLiteral("--partial needs the name of the file to write"));
    }

    // The emptiness test below uses listed.total, the number also written as the header's
    // positions, rather than the number of paths kept.
    ListedFiles listed = ReadListedFiles(source);
    if (!listed.error.isEmpty())
        return usageError(listed.error);
    if (listed.total == 0)
        return usageError(QStringLiteral("No files added."));
    // OCR languages are checked only once the list has been read and found non-empty, and before
    // the header below copies options.count.
    if (!ParseOcrOptions(parser, o, options.count))
        return 2;

    options.tsv = parser.isSet(o.tsv);
    options.summary = parser.isSet(o.summary);
    options.password = parser.value(o.password);
    options.files = std::move(listed.paths);
    options.positions = std::move(listed.positions);

    // Written beside OUT under another name and renamed when complete: a job killed on the way
    // never leaves a partial that looks complete. Opened now, so a folder that cannot take it
    // is told before any work.
    QSaveFile partial(partialPath);
    // Filled only when a partial is written; otherwise it stays default and is never passed on.
    PartialHeader header;
    if (!partialPath.isEmpty()) {
        if (!partial.open(QIODevice::WriteOnly))
            return usageError(partialPath + QLatin1String(": cannot write the partial: ") + partial.errorString());
        header.program = QCoreApplication::applicationVersion().toUtf8();
        // PDFs: the converter is asked once the run is done (CountCommand).
        header.poppler = options.count.input == InputKind::Text || options.count.engine == TextEngine::Mupdf
                             ? QByteArrayLiteral("none")
                             : QByteArray();
        // Copied after ParseOcrOptions filled in the OCR languages and after the engine was
        // chosen, so the header records how this partial was counted.
        header.options = options.count;
        header.listDigest = listed.digest;
        header.positions = listed.total;
        // The single shard this process counted, from --shard or from the source's own values when
        // it was not given.
        header.shards = ShardSet::single(source.shardIndex, source.shardCount).normalized();
    }

    // options is moved into the command here, so every field must be set by now.
    CountCommand command(std::move(options), stdout, stderr);
    // The command gets the address of partial, which stays alive in this frame until it is
    // committed or cancelled below.
    if (!partialPath.isEmpty())
        command.writePartialTo(&partial, header);
    const int status = command.run();
    if (partialPath.isEmpty())
        return status;
    // A nonzero status cancels the save file, so OUT is left as it was and no incomplete partial
    // appears.
    if (status != 0) {
        partial.cancelWriting();
        return status;
    }
    // commit puts the finished file in place of OUT; if that fails, the run's work is not kept and
    // the status is 2.
    if (!partial.commit())
        return usageError(partialPath + QLatin1String(": cannot write the partial: ") + partial.errorString());
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("tallivorn-count"));
    // This version is what a partial's header records as its program.
    QCoreApplication::setApplicationVersion(ProgramVersion::Number());

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Counts the words, lines and characters of PDF files and how often each word occurs.\n"
                       "On many machines: each counts one --shard of the list into a --partial file, then\n"
                       "--merge gives the table of one run over the whole list."));
    parser.addHelpOption();
    parser.addVersionOption();
    const Options o;
    parser.addOptions({o.perFile,   o.matchCase,    o.unicode,   o.password,     o.text,   o.tsv,
                       o.filesFrom, o.null,         o.shard,     o.partial,      o.jobs,   o.merge,
                       o.summary,   o.stopList,     o.stopWords, o.minLength,    o.range,  o.perMillion,
                       o.contexts,  o.contextWidth, o.ocr,       o.ocrLanguages, o.engine, o.quiet});
    parser.addPositionalArgument(QStringLiteral("FILE"),
                                 QStringLiteral("The files to count (with --merge: the partials)."),
                                 QStringLiteral("FILE..."));

    // The arguments as the system gave them: a file name that is no UTF-8 keeps its bytes.
    QStringList arguments;
    // argv[0] is included because QCommandLineParser::parse takes the program name as its first
    // argument.
    for (int i = 0; i < argc; ++i)
        arguments << PathFromLocalBytes(argv[i]);
    // parse rather than process, so an unknown option or a missing value is reported as one line
    // through usageError with status 2.
    if (!parser.parse(arguments))
        return usageError(parser.errorText());
    // showHelp prints the help and exits the process with the given code, so it does not return.
    if (parser.isSet(QStringLiteral("help")))
        parser.showHelp(0);
    if (parser.isSet(QStringLiteral("version"))) {
        // --version prints ProgramVersion's own text to stdout instead of the parser's default
        // version output.
        std::fputs(ProgramVersion::VersionText(QCoreApplication::applicationName()).toUtf8().constData(), stdout);
        return 0;
    }

    // The stop handlers go in only after parsing, help and version, so a signal before the run
    // ends the program as by default.
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    // --merge selects the reduce path; everything else, including --shard and --partial, goes
    // through runCount.
    return parser.isSet(o.merge) ? runMerge(parser, o) : runCount(parser, o);
}
