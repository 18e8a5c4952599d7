#include "RunAndWait.h"

#include <QEventLoop>
#include <QProcess>
#include <QTimer>

int RunAndWait(const QString &program, const QStringList &arguments,
               const std::function<bool()> &keepWaiting)
{
    QProcess process;
    // The converter's own reasons reach our stderr; its stdout is not used.
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardInputFile(QProcess::nullDevice());

    QEventLoop loop;
    bool startFailed = false;
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    QObject::connect(&process, &QProcess::errorOccurred, &loop, [&](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart) {
            startFailed = true;
            loop.quit();
        }
    });
    // Woken by the process itself; the timer only asks whether to keep waiting.
    QTimer poll;
    if (keepWaiting) {
        QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
            if (!keepWaiting()) {
                process.kill();
                loop.quit();
            }
        });
        poll.start(50);
    }

    process.start(program, arguments);
    if (!startFailed && process.state() != QProcess::NotRunning)
        loop.exec();
    if (startFailed)
        return StartFailureBase + int(process.error());
    if (process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished(-1);
        return -1;
    }
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}
