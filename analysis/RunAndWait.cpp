/*
 * Runs child programs with QProcess and waits for them. A ChildProcess starts when built, reading
 * from the null device and, when asked, writing its output there too. waitForAny waits in a local
 * event loop until one of several children ends, and wait and RunAndWait build on it. Ending a
 * child, also on destruction, first asks it to quit and then kills it.
 */
#include "RunAndWait.h"

#include <QEventLoop>
#include <QProcess>
#include <QTimer>

ChildProcess::ChildProcess(const QString &program, const QStringList &arguments, Output output)
    : m_process(std::make_unique<QProcess>())
{
    if (output == Output::Discard)
        m_process->setStandardOutputFile(QProcess::nullDevice());
    m_process->setStandardInputFile(QProcess::nullDevice());
    // After a failed start the state is already NotRunning; the flag lets result() report the
    // start failure instead of an exit code.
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

// Asked first, so the converter can remove the file it was writing; forced when it does not
// end soon.
void ChildProcess::end()
{
    if (m_process->state() == QProcess::NotRunning)
        return;
    m_process->terminate();
    // Two seconds after terminate() the child is killed and then waited for without limit.
    if (!m_process->waitForFinished(2000)) {
        m_process->kill();
        m_process->waitForFinished(-1);
    }
}

bool ChildProcess::hasEnded() const
{
    return m_startFailed || m_process->state() == QProcess::NotRunning;
}

int ChildProcess::result() const
{
    // Start failures give StartFailureBase plus QProcess's error number, apart from exit codes; a
    // crash gives -1.
    if (m_startFailed)
        return StartFailureBase + int(m_process->error());
    return m_process->exitStatus() == QProcess::NormalExit ? m_process->exitCode() : -1;
}

QByteArray ChildProcess::standardOutput() const
{
    return m_process->readAllStandardOutput();
}

QByteArray ChildProcess::messages() const
{
    return m_process->readAllStandardError();
}

QString ChildProcess::startFailure() const
{
    return m_process->errorString();
}

int ChildProcess::waitForAny(const std::vector<ChildProcess *> &children, const std::function<bool()> &keepWaiting)
{
    // Gives the index of the first ended child in vector order, not the one that ended first in
    // time.
    auto firstEnded = [&] {
        for (std::size_t i = 0; i < children.size(); ++i) {
            if (children[i]->hasEnded())
                return int(i);
        }
        return -1;
    };
    int ended = firstEnded();
    if (ended >= 0 || children.empty())
        return ended;

    QEventLoop loop;
    for (ChildProcess *child : children) {
        QObject::connect(child->m_process.get(), &QProcess::finished, &loop, &QEventLoop::quit);
        QObject::connect(child->m_process.get(), &QProcess::errorOccurred, &loop, [&loop](QProcess::ProcessError error) {
            if (error == QProcess::FailedToStart)
                loop.quit();
        });
    }
    // Woken by the processes themselves; the timer only asks whether to keep waiting.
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
    // Each wake-up checks every child again, so the loop ends only on a stop or once some child
    // has ended.
    while (!stopped && (ended = firstEnded()) < 0)
        loop.exec();
    return stopped ? -1 : ended;
}

int ChildProcess::wait(const std::function<bool()> &keepWaiting)
{
    // -1 here means waiting was stopped, and the child is then ended; a crashed child also gives
    // -1 through result().
    if (waitForAny({this}, keepWaiting) < 0) {
        end();
        return -1;
    }
    return result();
}

int RunAndWait(const QString &program, const QStringList &arguments,
               const std::function<bool()> &keepWaiting)
{
    return ChildProcess(program, arguments).wait(keepWaiting);
}
