/*
 * Starts an office program as a child in a session of its own, tells it to accept UNO connections
 * on a pipe with a fresh name, and connects to it through a local UNO runtime bootstrapped from
 * the office's program directory. open() first bootstraps the local context, then spawns the
 * program, then retries tryConnect every 100 ms until the remote component context arrives, the
 * program fails, or answerLimit runs out. The Watchdog guards the one blocking call. cut() may run
 * on the watchdog thread, so the bridge it disposes is shared under m_bridgeMutex. The destructor
 * disconnects but leaves a running office alone, while killOffice ends a hung one together with
 * its process group.
 */
#include "OfficeConnection.h"

#include "spreadsheet/CalcHelperExit.h"
#include "spreadsheet/Watchdog.h"

#include <com/sun/star/bridge/BridgeFactory.hpp>
#include <com/sun/star/bridge/XBridge.hpp>
#include <com/sun/star/connection/Connector.hpp>
#include <com/sun/star/connection/NoConnectException.hpp>
#include <com/sun/star/lang/DisposedException.hpp>
#include <cppuhelper/bootstrap.hxx>
#include <rtl/ustring.hxx>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <thread>

using namespace css;
using rtl::OUString;

// Handed to posix_spawnp so that the office inherits this process's environment, including the
// URE_BOOTSTRAP that LocalUnoContext sets before the spawn.
extern char **environ;

namespace {

OUString fromUtf8(const std::string &text)
{
    // The byte count is passed, so the text needs no terminating NUL and embedded NULs are kept.
    return OUString(text.data(), sal_Int32(text.size()), RTL_TEXTENCODING_UTF8);
}

// A pipe name no other office has used: a dying office from an earlier start can still hold
// its old name.
std::string freshPipeName()
{
    // The process id keeps helpers that run side by side apart, and the ticks keep two starts
    // within one process apart; pid 4242 with ticks 987654321 gives a name ending in
    // "-4242-987654321".
    const auto ticks = std::chrono::steady_clock::now().time_since_epoch().count();
    return "tallivorn-" + std::to_string(::getpid()) + "-" + std::to_string(ticks);
}

} // namespace

// With 0 as setenv's last argument, a URE_BOOTSTRAP already in the environment is left as it is;
// the default is a pathname URL built at compile time from the office program directory.
uno::Reference<uno::XComponentContext> LocalUnoContext()
{
    ::setenv("URE_BOOTSTRAP", "vnd.sun.star.pathname:" TALLIVORN_OFFICE_PROGRAM_DIR "/fundamentalrc", 0);
    return cppu::defaultBootstrap_InitialComponentContext();
}

std::vector<std::string> OfficeArguments(const std::string &pipeName, const std::vector<std::string> &extraArguments)
{
    // Each flag is one argv element. --accept makes the office listen on the pipe with urp and
    // offer its component context under the name that tryConnect asks for. The extras come last,
    // so pipe "p" with {"--headless"} ends in
    // "--accept=pipe,name=p;urp;StarOffice.ComponentContext", "--headless".
    std::vector<std::string> arguments{"--nologo", "--norestore", "--nodefault", "--nolockcheck",
                                       "--accept=pipe,name=" + pipeName + ";urp;StarOffice.ComponentContext"};
    arguments.insert(arguments.end(), extraArguments.begin(), extraArguments.end());
    return arguments;
}

void OfficeConnection::open(const OfficeLaunch &launch, Watchdog &watchdog)
{
    try {
        // This runs before the spawn: the connector needs the runtime, a failure here leaves no
        // child to clean up, and the URE_BOOTSTRAP it sets reaches the child.
        m_local = LocalUnoContext();
    } catch (const uno::Exception &e) {
        throw OfficeFailure(CalcHelperExit::OfficeFailed,
                            std::string("the UNO runtime could not be started: ") + e.Message.toUtf8().getStr());
    }
    const std::string pipeName = freshPipeName();
    std::vector<std::string> arguments = OfficeArguments(pipeName, launch.extraArguments);
    // The program becomes argv[0] and is also what posix_spawnp looks up in PATH.
    arguments.insert(arguments.begin(), launch.program);
    std::vector<char *> argv;
    argv.reserve(arguments.size() + 1);
    // argv points into the strings held by arguments, so arguments must stay unchanged until the
    // spawn returns; data() on a non-const string gives the writable, NUL-terminated buffer that
    // exec takes.
    for (std::string &argument : arguments)
        argv.push_back(argument.data());
    // exec needs argv to end with a null pointer.
    argv.push_back(nullptr);

    // The office gets no terminal input or chatter, and a session of its own: it outlives this
    // helper, and a hung one is killed with all its processes.
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    // Standard output also carries the helper's heartbeat dots to its caller, so the office must
    // not write there.
    for (int fd = 0; fd <= 2; ++fd)
        posix_spawn_file_actions_addopen(&files, fd, "/dev/null", fd == 0 ? O_RDONLY : O_WRONLY, 0);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // POSIX_SPAWN_SETSID makes the child a session and process group leader, so its pid is also
    // its group id, which killOffice's kill(-pid) relies on.
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
    // posix_spawnp returns an error number instead of setting errno, hence strerror(spawned). The
    // actions and attributes are destroyed whether or not the spawn worked.
    const int spawned = posix_spawnp(&m_office, argv[0], &files, &attributes, argv.data(), environ);
    posix_spawn_file_actions_destroy(&files);
    posix_spawnattr_destroy(&attributes);
    if (spawned != 0) {
        // m_office only holds a pid after a successful spawn; -1 tells killOffice,
        // waitForOfficeEnd and the destructor that there is no child.
        m_office = -1;
        throw OfficeFailure(CalcHelperExit::OfficeNotStarted,
                            "cannot run " + launch.program + ": " + std::strerror(spawned));
    }

    // A single deadline covers all attempts, so answerLimit bounds the whole wait rather than each
    // try.
    const auto deadline = std::chrono::steady_clock::now() + launch.answerLimit;
    for (;;) {
        // The time left in whole ms also becomes the watchdog limit inside tryConnect, so the one
        // call that can hang is never watched for longer than what remains.
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        // When no time is left, the attempt is skipped and the loop reaches the deadline check.
        // For example, with a 30000 ms limit and 29950 ms gone, one last attempt gets a 50 ms
        // watch.
        if (left.count() > 0 && tryConnect(pipeName, left, watchdog))
            return;
        // The guard matters once the program has ended with 0: polling then goes on for the office
        // that took the request over, with no child left to wait for.
        if (m_office > 0) {
            int status = 0;
            // WNOHANG polls without blocking; a match means the program ended and was reaped, so
            // its pid must not be waited on or signalled again.
            if (::waitpid(m_office, &status, WNOHANG) == m_office) {
                m_office = -1;
                // 0: the program handed the request to an office that already runs.
                if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
                    throw OfficeFailure(CalcHelperExit::OfficeEndedAtStart,
                                        launch.program + " ended before it answered");
            }
        }
        // This check comes after the poll, so a failure exit just before the deadline is reported
        // as that and not as no answer; killOffice does nothing when the program already ended.
        if (std::chrono::steady_clock::now() >= deadline) {
            killOffice();
            throw OfficeFailure(CalcHelperExit::OfficeNoAnswer, "the office did not answer in time");
        }
        // A refused connection returns at once, so this pause sets the retry rate.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
}

// m_remote is released while the bridge it came through still exists; only then is the bridge
// disposed, and the local context it was built from goes last.
OfficeConnection::~OfficeConnection()
{
    // The office keeps what it was given; only this end of the connection goes. The local UNO
    // runtime holds itself in a cycle (the component context and its service manager) that
    // only disposing it breaks.
    m_remote.clear();
    cut();
    // The query gives an empty reference when open() never set m_local, and dispose is then
    // skipped; exceptions are swallowed because a destructor must not throw.
    if (const uno::Reference<lang::XComponent> local{m_local, uno::UNO_QUERY}; local.is()) {
        try {
            local->dispose();
        } catch (const uno::Exception &) {
        }
    }
    // Reap the program when it has already ended; a running office is left to the user.
    if (m_office > 0)
        ::waitpid(m_office, nullptr, WNOHANG);
}

// Returns false when nothing listens on the pipe yet or the connection breaks before the context
// arrives, so open() tries again; it throws OfficeFailure only when the watchdog ran out during
// this attempt.
bool OfficeConnection::tryConnect(const std::string &pipeName, std::chrono::milliseconds limit, Watchdog &watchdog)
{
    try {
        uno::Reference<connection::XConnection> link =
            connection::Connector::create(m_local)->connect("pipe,name=" + fromUtf8(pipeName));
        uno::Reference<bridge::XBridge> bridge =
            bridge::BridgeFactory::create(m_local)->createBridge(OUString(), "urp", link, nullptr);
        {
            // m_bridge is stored under the mutex because cut() reads it from the watchdog thread,
            // and it is stored before the guarded call so that a cut can reach this bridge.
            std::lock_guard lock(m_bridgeMutex);
            m_bridge.set(bridge, uno::UNO_QUERY);
        }
        // An office that accepted the pipe but hangs never answers this call.
        WatchedCall watched(watchdog, limit, CalcHelperExit::OfficeNoAnswer);
        // UNO_QUERY_THROW turns a missing or wrong-typed instance into a RuntimeException, which
        // is caught below. WatchedCall disarms on both the return and the throw.
        m_remote.set(bridge->getInstance("StarOffice.ComponentContext"), uno::UNO_QUERY_THROW);
        return true;
    } catch (const connection::NoConnectException &) {
        return false;
    } catch (const uno::RuntimeException &) {
        // After expiry, a RuntimeException is the cut bridge freeing the blocked call, so the
        // office is killed rather than tried again; any other RuntimeException, such as a pipe
        // closing during the handshake, leads to another attempt.
        if (watchdog.fired()) {
            killOffice();
            throw OfficeFailure(CalcHelperExit::OfficeNoAnswer, "the office did not answer in time");
        }
        return false;
    }
}

// The bridge is copied under the lock and disposed outside it, so a slow dispose never holds
// m_bridgeMutex against tryConnect; before any bridge exists this does nothing.
void OfficeConnection::cut()
{
    uno::Reference<lang::XComponent> bridge;
    {
        std::lock_guard lock(m_bridgeMutex);
        bridge = m_bridge;
    }
    if (bridge.is()) {
        try {
            bridge->dispose();
        } catch (const uno::Exception &) {
        }
    }
}

// Polls every 50 ms without blocking. It returns true at once when m_office is -1, for example
// after the program handed its request to an office that was already running.
bool OfficeConnection::waitForOfficeEnd(std::chrono::milliseconds limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (m_office > 0) {
        if (::waitpid(m_office, nullptr, WNOHANG) == m_office)
            m_office = -1;
        else if (std::chrono::steady_clock::now() >= deadline)
            return false;
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}

// The group is killed first, so helpers the office started go too, and then the pid itself.
// SIGKILL cannot be caught, so the blocking waitpid ends and reaps the child.
void OfficeConnection::killOffice()
{
    if (m_office <= 0)
        return;
    ::kill(-m_office, SIGKILL);
    ::kill(m_office, SIGKILL);
    ::waitpid(m_office, nullptr, 0);
    m_office = -1;
}
