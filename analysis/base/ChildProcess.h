#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QEventLoop;
class QProcess;

// The exit code given for a program that cannot be started: this base plus the start
// failure's number.
inline constexpr int StartFailureBase = -2147221504;

// Handles this thread's events until `done` gives true. `connect` ties the signals after which
// `done` may answer differently to the loop's quit(); keepWaiting, when given, is asked every
// 50 ms. False when keepWaiting answered false first.
bool WaitHandlingEvents(const std::function<void(QEventLoop &)> &connect, const std::function<bool()> &done,
                        const std::function<bool()> &keepWaiting);

// A program started with its arguments (passed as they are, never through a shell), whose end
// can be waited for while the calling thread keeps handling its events. One still running when
// it goes away is ended (SIGTERM, then SIGKILL).
class ChildProcess
{
public:
    ChildProcess(const QString &program, const QStringList &arguments);
    ~ChildProcess();
    ChildProcess(const ChildProcess &) = delete;
    ChildProcess &operator=(const ChildProcess &) = delete;

    // Waits for the program to end and returns its exit code, -1 when it crashed, or
    // StartFailureBase plus the failure's number when it could not be started. keepWaiting is
    // asked a few times a second; when it answers false the program is killed.
    int wait(const std::function<bool()> &keepWaiting = {});

private:
    bool hasEnded() const;
    void end();

    std::unique_ptr<QProcess> m_process;
    bool m_startFailed = false;
};

// Starts the program and waits for it: ChildProcess(program, arguments).wait(keepWaiting).
int RunAndWait(const QString &program, const QStringList &arguments, const std::function<bool()> &keepWaiting = {});
