/*
 * Turns pdftotext's argument list into a ConverterCommand, or into a bad-usage outcome.
 * ParseCommand reads options until "--" and collects at most two paths. It then checks how they
 * combine and fills in the text path. Every failure goes through FailedCommand with the usage line
 * appended, and PrintableName quotes names in those messages.
 */
#include "CommandLine.h"

#include "converter/ExitStatus.h"

namespace {

using namespace ConverterExit;
constexpr const char *kUsage =
    "usage: pdftotext [-opw PASSWORD] [-f FIRST] [-l LAST] [-ocr LANGUAGES] [--] PDF-FILE [TEXT-FILE]"
    " | pdftotext --page-count [-opw PASSWORD] [--] PDF-FILE"
    " | pdftotext --serve | pdftotext --poppler-version | pdftotext --tesseract-version"
    " | pdftotext --ocr-languages";

// "a/b.pdf" -> "a/b.txt", "a.b/c" -> "a.b/c.txt": only a dot in the file name itself counts,
// and a leading dot (".profile") starts a name, not an extension.
std::string DefaultTextPath(const std::string &pdfPath)
{
    // For "a.b/c" the name starts at 4 and the last dot is at 1, so nothing is cut and the result
    // is "a.b/c.txt". In ".profile" the dot is the name's first character, so it becomes
    // ".profile.txt".
    const std::size_t nameStart = pdfPath.find_last_of('/') + 1; // npos + 1 == 0
    const std::size_t dot = pdfPath.find_last_of('.');
    if (dot != std::string::npos && dot > nameStart)
        return pdfPath.substr(0, dot) + ".txt";
    return pdfPath + ".txt";
}

// A page number: decimal digits only, at least 1. Anything else (a sign, a space, an
// overflow) gives 0.
int ParsePageNumber(const std::string &text)
{
    // Nine digits at most keep stoi below the int limit (999999999 at most). "0" passes here and
    // is turned away by the caller as 0.
    if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos)
        return 0;
    return std::stoi(text);
}

} // namespace

std::string PrintableName(const std::string &name)
{
    std::string p = name;
    for (char &c : p)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            c = '?';
    return "'" + p + "'";
}

CommandOutcome FailedCommand(int status, const std::string &why)
{
    return {status, "pdftotext: " + why, {}};
}

std::variant<ConverterCommand, CommandOutcome> ParseCommand(const std::vector<std::string> &arguments)
{
    ConverterCommand command;
    std::string paths[2];
    int pathCount = 0;
    bool optionsEnded = false;
    bool rangeGiven = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string &arg = arguments[i];
        if (!optionsEnded && arg == "--") {
            optionsEnded = true;
        } else if (!optionsEnded && arg == "-opw") {
            if (++i == arguments.size())
                return FailedCommand(BadUsage, std::string("-opw needs a password; ") + kUsage);
            command.password = arguments[i];
            command.havePassword = true;
        } else if (!optionsEnded && (arg == "-f" || arg == "-l")) {
            // i moves past the option's value either way, and a missing value or 0 fails. A
            // repeated -f or -l keeps the last one, and first is not compared with last here.
            const int page = ++i == arguments.size() ? 0 : ParsePageNumber(arguments[i]);
            if (page == 0)
                return FailedCommand(BadUsage, arg + " needs a page number from 1; " + kUsage);
            (arg == "-f" ? command.firstPage : command.lastPage) = page;
            rangeGiven = true;
        } else if (!optionsEnded && arg == "-ocr") {
            // Names joined by "+", none of them empty; Tesseract reads them as file names.
            if (++i == arguments.size() || arguments[i].empty() || arguments[i].front() == '+'
                || arguments[i].back() == '+' || arguments[i].find("++") != std::string::npos
                || arguments[i].find_first_of("/ ") != std::string::npos)
                return FailedCommand(BadUsage, std::string("-ocr needs languages such as eng+deu; ") + kUsage);
            command.ocrLanguages = arguments[i];
        } else if (!optionsEnded && arg == "--page-count") {
            command.pageCountOnly = true;
        } else if (!optionsEnded && arg.size() > 1 && arg[0] == '-') {
            return FailedCommand(BadUsage, "unknown option " + PrintableName(arg) + "; " + kUsage);
        } else if (pathCount == 2) {
            return FailedCommand(BadUsage, "too many arguments; " + std::string(kUsage));
        } else {
            paths[pathCount++] = arg;
        }
    }
    if (pathCount == 0)
        return FailedCommand(BadUsage, std::string("no PDF file given; ") + kUsage);
    if (paths[0].empty() || (pathCount == 2 && paths[1].empty()))
        return FailedCommand(BadUsage, std::string("empty file name; ") + kUsage);
    // The --page-count conflicts are checked only after all arguments are read, since the option
    // may come after -f or the paths.
    if (command.pageCountOnly && (rangeGiven || pathCount == 2))
        return FailedCommand(BadUsage, std::string("--page-count takes no page range and no text file; ") + kUsage);
    command.pdfPath = paths[0];
    // Without a second path, DefaultTextPath puts the text file next to the PDF.
    command.textPath = command.pageCountOnly ? std::string()
                       : pathCount == 2      ? paths[1]
                                             : DefaultTextPath(command.pdfPath);
    return command;
}
