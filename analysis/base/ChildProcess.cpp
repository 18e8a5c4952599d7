/*
 * Runs a program as a QProcess and waits for it inside a local event loop, so the calling thread
 * keeps handling events. The constructor starts the program at once. wait then loops until the
 * program has finished or failed to start, polling keepWaiting every 50 ms, and ends the program
 * when told to stop. The destructor ends a program that is still running.
 */
#include "ChildProcess.h"

#include <QEventLoop>
#include <QProcess>
#include <QTimer>

bool WaitHandlingEvents(const std::function<void(QEventLoop &)> &connect, const std::function<bool()> &done,
                        const std::function<bool()> &keepWaiting)
{
    if (done())
        return true;
    QEventLoop loop;
    connect(loop);
    // Woken by the signals; the timer only asks whether to keep waiting.
    bool stopped = false;
    QTimer poll;
    if (keepWaiting) {
        QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
            if (!keepWaiting()) {
                stopped = true;
                loop.quit();
            }
        });
        poll.start(50);
    }
    // Each quit wakes the loop, but the wait ends only when done agrees or keepWaiting has stopped
    // it.
    while (!stopped && !done())
        loop.exec();
    return !stopped;
}

ChildProcess::ChildProcess(const QString &program, const QStringList &arguments)
    : m_process(std::make_unique<QProcess>())
{
    m_process->setStandardOutputFile(QProcess::nullDevice());
    m_process->setStandardInputFile(QProcess::nullDevice());
    // This is connected before any wait, so the flag is already set when the wait's own
    // FailedToStart handler quits the loop and hasEnded is asked.
    QObject::connect(m_process.get(), &QProcess::errorOccurred, [this](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            m_startFailed = true;
    });
    m_process->start(program, arguments);
}

ChildProcess::~ChildProcess()
{
    end();
}

// Asked first, so that a program can clean up; forced when it does not end soon.
void ChildProcess::end()
{
    if (m_process->state() == QProcess::NotRunning)
        return;
    m_process->terminate();
    // waitForFinished blocks without running the event loop, here for at most two seconds.
    if (!m_process->waitForFinished(2000)) {
        m_process->kill();
        m_process->waitForFinished(-1);
    }
}

bool ChildProcess::hasEnded() const
{
    return m_startFailed || m_process->state() == QProcess::NotRunning;
}

int ChildProcess::wait(const std::function<bool()> &keepWaiting)
{
    const auto connect = [this](QEventLoop &loop) {
        QObject::connect(m_process.get(), &QProcess::finished, &loop, &QEventLoop::quit);
        QObject::connect(m_process.get(), &QProcess::errorOccurred, &loop, [&loop](QProcess::ProcessError error) {
            if (error == QProcess::FailedToStart)
                loop.quit();
        });
    };
    if (!WaitHandlingEvents(
            connect, [this] { return hasEnded(); }, keepWaiting)) {
        end();
        return -1;
    }
    if (m_startFailed)
        return StartFailureBase + int(m_process->error());
    // A crash reports -1, the same value as a wait stopped by keepWaiting.
    return m_process->exitStatus() == QProcess::NormalExit ? m_process->exitCode() : -1;
}

int RunAndWait(const QString &program, const QStringList &arguments, const std::function<bool()> &keepWaiting)
{
    return ChildProcess(program, arguments).wait(keepWaiting);
}
