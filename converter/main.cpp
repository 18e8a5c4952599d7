// pdftotext: writes the text of a PDF file to a text file, in reading order, as UTF-8 with
// CR LF line ends and a form feed after each page.
//
//   pdftotext [-opw PASSWORD] [-f FIRST] [-l LAST] [--] PDF-FILE [TEXT-FILE]
//   pdftotext --page-count [-opw PASSWORD] [--] PDF-FILE
//   pdftotext --serve
//   pdftotext --poppler-version
//
// -f and -l choose the pages to convert, counted from 1 and both included; they default to
// the first and the last page. A LAST past the end means the last page, and a range that
// holds no page (FIRST past the end, or after LAST) gives an empty text file. Each page's
// text depends on that page alone, so the texts of consecutive ranges, joined, are the text
// of the whole range.
//
// --page-count writes the number of pages and a newline on standard output instead; it
// fails where a conversion would (no password, damaged file...).
//
// The text file is written under a temporary name in its folder and renamed when complete,
// so it exists only if the conversion succeeded. A page without text that shows nothing
// either (rendered at a low resolution, no pixel darker than a light grey) is blank; when
// there are blank pages, a conversion prints them on standard output as one line, "blank "
// and the pages as ascending ranges ("blank 3-7,12"). A failure prints one line on stderr,
// "pdftotext: " and the reason, and the exit status says which failure it was:
//   0  the text file was written (or the page count printed)
//   1  the text file could not be written; the line ends in ": " and the system's reason
//   2  bad usage
//   3  the PDF file could not be opened, or it changed while it was read (a file cut short
//      under the converter); the line ends in ": " and the system's reason or that one
//   4  the file is not a PDF file
//   5  the PDF file is damaged
//   6  the PDF file is protected by a password and none was given
//   7  the password given is wrong
//
// --serve runs one command after another, read from standard input, so that many files cost
// one program start. A command is its arguments (as above, without the program name), each
// ended by a NUL byte, and one more NUL byte after the last. For each command one line is
// written on standard output: its exit status, a space, and the line it would have printed
// (the page count, the blank pages, or the failure's line on stderr), then a newline. The converter ends with
// status 0 at the end of its input. The document read last stays open for the next command,
// so the page ranges of one PDF do not read the file again each time.
//
// --poppler-version prints the version of the poppler library the converter runs with: the
// text of a PDF can change from one version to the next.

#include "converter/BusError.h"
#include "converter/ConvertCommand.h"
#include "converter/ExitStatus.h"
#include "converter/ServeProtocol.h"
#include "converter/TempFile.h"

#include <poppler-version.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

int Serve()
{
    OpenDocument opened;
    std::vector<std::string> arguments;
    while (ReadCommand(stdin, arguments)) {
        const std::string answer = AnswerLine(RunCommand(arguments, opened));
        if (std::fwrite(answer.data(), 1, answer.size(), stdout) != answer.size() || std::fflush(stdout) != 0)
            return ConverterExit::CannotWrite;
    }
    return ConverterExit::Converted;
}

} // namespace

int main(int argc, char *argv[])
{
    const bool serving = argc == 2 && std::strcmp(argv[1], "--serve") == 0;
    CatchStopSignals();
    CatchBusErrors(serving);
    if (serving)
        return Serve();
    if (argc == 2 && std::strcmp(argv[1], "--poppler-version") == 0) {
        std::printf("%s\n", poppler::version_string().c_str());
        return std::fflush(stdout) == 0 ? ConverterExit::Converted : ConverterExit::CannotWrite;
    }

    OpenDocument opened;
    const CommandOutcome outcome = RunCommand(std::vector<std::string>(argv + 1, argv + argc), opened);
    if (!outcome.message.empty())
        std::fprintf(stderr, "%s\n", outcome.message.c_str());
    if (outcome.status == ConverterExit::Converted && !outcome.output.empty()) {
        std::fputs(outcome.output.c_str(), stdout);
        if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
            std::fprintf(stderr, "pdftotext: cannot write the page count: %s\n", std::strerror(errno));
            return ConverterExit::CannotWrite;
        }
    }
    return outcome.status;
}
