/*
 * Turns a bus error inside the watched PDF mapping into the prepared answer and a CannotOpen exit.
 * The handler only reads globals set before the fault, writes and exits.
 */
#include "BusError.h"

#include "converter/ExitStatus.h"
#include "converter/TempFile.h"

#include <csignal>
#include <cstring>
#include <unistd.h>

namespace {

// Everything the handler reads, set outside it.
const char *g_mappingStart = nullptr;
std::size_t g_mappingSize = 0;
bool g_serving = false;
char g_answer[8192];
std::size_t g_answerLength = 0;

void OnBusError(int sig, siginfo_t *info, void *)
{
    const char *address = static_cast<const char *>(info->si_addr);
    // Acts only for a fault inside the watched range, and only when an answer was prepared. An
    // answer too long for the buffer leaves the length 0, and the process dies as usual.
    if (g_mappingStart && address >= g_mappingStart && address < g_mappingStart + g_mappingSize && g_answerLength > 0) {
        RemoveTempFileNow();
        const char *p = g_answer;
        std::size_t left = g_answerLength;
        // write() may write only part of the answer, so it loops until the answer is done or a
        // write fails.
        while (left > 0) {
            const ssize_t n = write(g_serving ? STDOUT_FILENO : STDERR_FILENO, p, left);
            if (n <= 0)
                break;
            p += n;
            left -= std::size_t(n);
        }
        _exit(ConverterExit::CannotOpen);
    }
    // Anywhere else it is a fault of the converter's own: it dies of it as it would have.
    std::signal(sig, SIG_DFL);
    raise(sig);
}

} // namespace

void CatchBusErrors(bool serving)
{
    g_serving = serving;
    struct sigaction action = {};
    action.sa_sigaction = OnBusError;
    action.sa_flags = SA_SIGINFO;
    sigemptyset(&action.sa_mask);
    sigaction(SIGBUS, &action, nullptr);
}

void WatchMapping(const void *start, std::size_t size)
{
    g_mappingStart = static_cast<const char *>(start);
    g_mappingSize = start ? size : 0;
}

void PrepareChangedAnswer(const std::string &printablePath)
{
    std::string answer = "pdftotext: cannot read " + printablePath + ": it changed while it was read";
    // In --serve mode the line is "<status> message" for stdout; in a one-shot run it is the
    // message alone, for stderr.
    answer = g_serving ? std::to_string(ConverterExit::CannotOpen) + " " + answer + "\n" : answer + "\n";
    if (answer.size() > sizeof g_answer) {
        g_answerLength = 0;
        return;
    }
    std::memcpy(g_answer, answer.data(), answer.size());
    g_answerLength = answer.size();
}
