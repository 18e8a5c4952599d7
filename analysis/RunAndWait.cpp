#include "RunAndWait.h"

#include <QEventLoop>
#include <QProcess>
#include <QTimer>

ChildProcess::ChildProcess(const QString &program, const QStringList &arguments)
    : m_process(std::make_unique<QProcess>())
{
    // The converter's own reasons reach our stderr; its stdout is not used.
    m_process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process->setStandardOutputFile(QProcess::nullDevice());
    m_process->setStandardInputFile(QProcess::nullDevice());
    QObject::connect(m_process.get(), &QProcess::errorOccurred, [this](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            m_startFailed = true;
    });
    m_process->start(program, arguments);
}

ChildProcess::~ChildProcess()
{
    if (m_process->state() != QProcess::NotRunning) {
        m_process->kill();
        m_process->waitForFinished(-1);
    }
}

int ChildProcess::wait(const std::function<bool()> &keepWaiting)
{
    QProcess &process = *m_process;
    if (!m_startFailed && process.state() != QProcess::NotRunning) {
        QEventLoop loop;
        QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
        QObject::connect(&process, &QProcess::errorOccurred, &loop, [&](QProcess::ProcessError error) {
            if (error == QProcess::FailedToStart)
                loop.quit();
        });
        // Woken by the process itself; the timer only asks whether to keep waiting.
        QTimer poll;
        if (keepWaiting) {
            QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
                if (!keepWaiting())
                    loop.quit();
            });
            poll.start(50);
        }
        loop.exec();
    }
    if (m_startFailed)
        return StartFailureBase + int(process.error());
    if (process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished(-1);
        return -1;
    }
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

int RunAndWait(const QString &program, const QStringList &arguments,
               const std::function<bool()> &keepWaiting)
{
    return ChildProcess(program, arguments).wait(keepWaiting);
}
