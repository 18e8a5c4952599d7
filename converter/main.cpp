// pdftotext: writes the text of a PDF file to a text file, in reading order, as UTF-8 with
// CR LF line ends and a form feed after each page.
//
//   pdftotext [-opw PASSWORD] [-f FIRST] [-l LAST] [-ocr LANGUAGES] [--] PDF-FILE [TEXT-FILE]
//   pdftotext --page-count [-opw PASSWORD] [--] PDF-FILE
//   pdftotext --serve
//   pdftotext --poppler-version
//   pdftotext --tesseract-version
//   pdftotext --ocr-languages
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
// -ocr reads every page without text that is not blank with Tesseract, in the languages given
// as Tesseract names them ("eng", "eng+deu"): the page is rendered in grey at 300 dpi (less for
// a page that would exceed 100 million pixels) and its text takes the page's place, with the
// same line ends. Tesseract is loaded at the first such page and kept for the next commands.
//
// The text file is written under a temporary name in its folder and renamed when complete,
// so it exists only if the conversion succeeded. A page without text that shows nothing
// either (rendered at a low resolution, no pixel darker than a light grey) is blank; when
// there are blank pages, a conversion prints them on standard output as one line, "blank "
// and the pages as ascending ranges ("blank 3-7,12"); with -ocr, the same line goes on with
// the pages read by OCR ("ocr 1-2,5") and the ones it could not read, each with why
// ("ocr-failed 9:damaged,10:render": "empty" for a page without size, "damaged" when poppler
// could not draw all of it, "render" when it could not render it, "recognize" when Tesseract
// failed). A failure prints one line on stderr,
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
//   8  an OCR language asked for is not installed
//
// --serve runs one command after another, read from standard input, so that many files cost
// one program start. A command is its arguments (as above, without the program name), each
// ended by a NUL byte, and one more NUL byte after the last. For each command one line is
// written on standard output: its exit status, a space, and the line it would have printed
// (the page count, the pages' notes after "pages N", the number of pages converted, or the
// failure's line on stderr), then a newline. While a command reads pages by OCR, a line
// "progress N" follows each such page, N the command's pages done so far. The converter ends with
// status 0 at the end of its input. The document read last stays open for the next command,
// so the page ranges of one PDF do not read the file again each time.
//
// --poppler-version prints the version of the poppler library the converter runs with: the
// text of a PDF can change from one version to the next. --tesseract-version does the same for
// Tesseract, and --ocr-languages prints the languages Tesseract has data for, one a line.

#include "converter/BusError.h"
#include "converter/ConvertCommand.h"
#include "converter/ExitStatus.h"
#include "converter/OcrEngine.h"
#include "converter/ServeProtocol.h"
#include "converter/TempFile.h"

#include <poppler-version.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

int Serve()
{
    ConverterSession session;
    session.progress = [](int pagesDone) {
        const std::string line = ProgressLine(pagesDone);
        std::fwrite(line.data(), 1, line.size(), stdout);
        std::fflush(stdout);
    };
    std::vector<std::string> arguments;
    while (ReadCommand(stdin, arguments)) {
        const std::string answer = AnswerLine(RunCommand(arguments, session));
        if (std::fwrite(answer.data(), 1, answer.size(), stdout) != answer.size() || std::fflush(stdout) != 0)
            return ConverterExit::CannotWrite;
    }
    return ConverterExit::Converted;
}

int PrintLines(const std::vector<std::string> &lines)
{
    for (const std::string &line : lines)
        std::printf("%s\n", line.c_str());
    return std::fflush(stdout) == 0 ? ConverterExit::Converted : ConverterExit::CannotWrite;
}

// Tesseract's threads come from OpenMP, which reads its limit from the environment as the
// program loads: a converter started without one starts again with it, so that converters
// side by side never ask for more processors than there are.
void LimitOcrThreads(char *argv[])
{
    if (std::getenv("OMP_THREAD_LIMIT"))
        return;
    setenv("OMP_THREAD_LIMIT", "1", 1);
    execv("/proc/self/exe", argv);
}

} // namespace

int main(int argc, char *argv[])
{
    LimitOcrThreads(argv);
    const bool serving = argc == 2 && std::strcmp(argv[1], "--serve") == 0;
    CatchStopSignals();
    CatchBusErrors(serving);
    if (serving)
        return Serve();
    if (argc == 2 && std::strcmp(argv[1], "--poppler-version") == 0) {
        std::printf("%s\n", poppler::version_string().c_str());
        return std::fflush(stdout) == 0 ? ConverterExit::Converted : ConverterExit::CannotWrite;
    }

    if (argc == 2 && std::strcmp(argv[1], "--tesseract-version") == 0)
        return PrintLines({TesseractVersion()});
    if (argc == 2 && std::strcmp(argv[1], "--ocr-languages") == 0)
        return PrintLines(InstalledOcrLanguages());

    ConverterSession session;
    const CommandOutcome outcome = RunCommand(std::vector<std::string>(argv + 1, argv + argc), session);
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
