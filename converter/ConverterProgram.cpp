/*
 * Runs the converter as a process. It restarts once with an OpenMP thread limit, installs the
 * signal handlers, then picks a mode. It either serves commands from stdin, prints a version or
 * language list, or runs the single command given on the command line. In that last case the
 * outcome is mapped to stderr, stdout and the exit status.
 */
#include "ConverterProgram.h"

#include "converter/BusError.h"
#include "converter/ExitStatus.h"
#include "converter/OcrEngine.h"
#include "converter/ServeProtocol.h"
#include "converter/TempFile.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace {

int Serve(const ConverterProgram &program)
{
    const auto progress = [](int pagesDone) {
        const std::string line = ProgressLine(pagesDone);
        std::fwrite(line.data(), 1, line.size(), stdout);
        std::fflush(stdout);
    };
    std::vector<std::string> arguments;
    while (ReadCommand(stdin, arguments)) {
        // Progress lines may come before each answer on stdout. A failed write or flush ends
        // serving with CannotWrite, and end of input ends it with Converted.
        const std::string answer = AnswerLine(program.run(arguments, progress));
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
    // When execv succeeds it does not return, and the restarted program finds the variable set, so
    // the restart happens at most once.
    setenv("OMP_THREAD_LIMIT", "1", 1);
    execv("/proc/self/exe", argv);
}

} // namespace

int RunConverterProgram(int argc, char *argv[], const ConverterProgram &program)
{
    // Runs before anything else, since the restart drops all state built so far.
    LimitOcrThreads(argv);
    const bool serving = argc == 2 && std::strcmp(argv[1], "--serve") == 0;
    CatchStopSignals();
    CatchBusErrors(serving);
    if (serving)
        return Serve(program);
    if (argc == 2 && argv[1] == program.versionOption)
        return PrintLines({program.libraryVersion()});
    if (argc == 2 && std::strcmp(argv[1], "--tesseract-version") == 0)
        return PrintLines({TesseractVersion()});
    if (argc == 2 && std::strcmp(argv[1], "--ocr-languages") == 0)
        return PrintLines(InstalledOcrLanguages());

    const CommandOutcome outcome = program.run(std::vector<std::string>(argv + 1, argv + argc), nullptr);
    if (!outcome.message.empty())
        std::fprintf(stderr, "%s\n", outcome.message.c_str());
    // Output is printed only for a successful command, and a write failure turns that success into
    // CannotWrite.
    if (outcome.status == ConverterExit::Converted && !outcome.output.empty()) {
        std::fputs(outcome.output.c_str(), stdout);
        if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
            std::fprintf(stderr, "pdftotext: cannot write the page count: %s\n", std::strerror(errno));
            return ConverterExit::CannotWrite;
        }
    }
    return outcome.status;
}
