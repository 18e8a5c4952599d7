#pragma once

#include <com/sun/star/lang/XComponent.hpp>
#include <com/sun/star/uno/Reference.hxx>
#include <com/sun/star/uno/XComponentContext.hpp>

#include <sys/types.h>

#include <chrono>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

class Watchdog;

// A failure of the office helper, with the exit code that tells it apart (CalcHelperExit).
class OfficeFailure : public std::runtime_error
{
public:
    OfficeFailure(int exitCode, const std::string &what)
        : std::runtime_error(what)
        , m_exitCode(exitCode)
    {
    }
    int exitCode() const { return m_exitCode; }

private:
    int m_exitCode;
};

struct OfficeLaunch
{
    std::string program = "soffice";
    // Added after our own arguments (--headless, -env:UserInstallation=... for tests).
    std::vector<std::string> extraArguments;
    std::chrono::milliseconds answerLimit{30000};
};

// The component context of the local UNO runtime, bootstrapped from the office's own
// fundamentalrc (the default ini lets the first remote call crash).
css::uno::Reference<css::uno::XComponentContext> LocalUnoContext();

// A connection to an office over a pipe with a name of its own. open() starts the
// office program asking it to accept on that pipe (an office that already runs takes the
// request over and the program ends at once with 0), then tries to connect every 100 ms until
// the office answers, the program fails, or answerLimit has passed; an office started here
// that never answers is killed. Throws OfficeFailure.
class OfficeConnection
{
public:
    OfficeConnection() = default;
    ~OfficeConnection();
    // Calls that may hang are guarded by the watchdog, whose expiry should call cut().
    void open(const OfficeLaunch &launch, Watchdog &watchdog);
    OfficeConnection(const OfficeConnection &) = delete;
    OfficeConnection &operator=(const OfficeConnection &) = delete;

    const css::uno::Reference<css::uno::XComponentContext> &remoteContext() const { return m_remote; }

    // Drops the connection: every call still waiting for the office throws at once. Safe from
    // any thread.
    void cut();

    // The office program started by open(), leading a process group of its own; -1 when it has
    // ended (as it does when an office that already ran took the request over).
    pid_t officeProcess() const { return m_office; }

    // Waits up to limit for the office program that open() started to end (after the office
    // was told to terminate); true when it has ended, or when none was started here.
    bool waitForOfficeEnd(std::chrono::milliseconds limit);

private:
    bool tryConnect(const std::string &pipeName, std::chrono::milliseconds limit, Watchdog &watchdog);
    void killOffice();

    css::uno::Reference<css::uno::XComponentContext> m_local;
    css::uno::Reference<css::uno::XComponentContext> m_remote;
    std::mutex m_bridgeMutex;
    css::uno::Reference<css::lang::XComponent> m_bridge;
    pid_t m_office = -1;
};

// The arguments for starting the office so that it accepts on the named pipe.
std::vector<std::string> OfficeArguments(const std::string &pipeName, const std::vector<std::string> &extraArguments);
