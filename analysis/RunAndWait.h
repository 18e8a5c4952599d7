#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class QProcess;

// The exit code given for a program that cannot be started: this base plus the start
// failure's number.
inline constexpr int StartFailureBase = -2147221504;

// A program started with its arguments (passed as they are, never through a shell), whose end
// can be waited for while the calling thread keeps handling its events. Several can run at
// once; one still running when it goes away is ended (SIGTERM, then SIGKILL). Its messages (stderr) are kept for the
// caller, and so is its standard output when asked for.
class ChildProcess
{
public:
    enum class Output { Discard, Keep };

    ChildProcess(const QString &program, const QStringList &arguments, Output output = Output::Discard);
    ~ChildProcess();
    ChildProcess(const ChildProcess &) = delete;
    ChildProcess &operator=(const ChildProcess &) = delete;

    // Waits for the program to end and returns its exit code, -1 when it crashed, or
    // StartFailureBase plus the failure's number when it could not be started. keepWaiting is
    // asked a few times a second; when it answers false the program is killed.
    int wait(const std::function<bool()> &keepWaiting = {});

    // Waits until one of the programs has ended (at once when one already has) and gives its
    // index; -1 when keepWaiting answered false first. The programs go on running.
    static int waitForAny(const std::vector<ChildProcess *> &children, const std::function<bool()> &keepWaiting = {});

    bool hasEnded() const;
    // For a program that has ended: the code wait() gives.
    int result() const;
    QByteArray standardOutput() const;
    QByteArray messages() const;
    // Why the program could not be started, in the system's words.
    QString startFailure() const;

private:
    void end();

    std::unique_ptr<QProcess> m_process;
    bool m_startFailed = false;
};

// Starts the program and waits for it: ChildProcess(program, arguments).wait(keepWaiting).
int RunAndWait(const QString &program, const QStringList &arguments,
               const std::function<bool()> &keepWaiting = {});
