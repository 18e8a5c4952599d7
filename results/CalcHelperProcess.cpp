/*
 * Finds the helper and office programs and runs the helper as a child process. The constructor
 * starts it and waits up to ten seconds for that; write passes bytes on only while it runs; finish
 * closes its input and waits in a local event loop, killing a helper that stays silent too long.
 * The destructor kills a helper still running, so a dropped run leaves no process behind.
 */
#include "CalcHelperProcess.h"

#include "base/ProgramPaths.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>

QString CalcHelperPath()
{
    // An empty variable counts as not set.
    QString fromEnvironment = qEnvironmentVariable("TALLIVORN_CALC_HELPER");
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    return ProgramPaths::HelperProgram(QStringLiteral("tallivorn-calc"));
}

QString OfficeProgramPath()
{
    // Set but empty, it means no office (the tests run so unless they ask for one).
    if (qEnvironmentVariableIsSet("TALLIVORN_OFFICE"))
        return qEnvironmentVariable("TALLIVORN_OFFICE");
    // Without the variable: soffice on the search path, then the packaged location; empty when
    // neither is there and executable.
    QString onPath = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (!onPath.isEmpty())
        return onPath;
    const QString packaged = QStringLiteral("/usr/lib/libreoffice/program/soffice");
    return QFileInfo(packaged).isExecutable() ? packaged : QString();
}

CalcHelperProcess::CalcHelperProcess(const QString &program, const QStringList &arguments)
    : m_process(std::make_unique<QProcess>())
{
    // The helper's reasons reach our stderr; its stdout carries the signs of life.
    m_process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process->start(program, arguments);
    // When the program does not start in ten seconds, write drops its bytes and finish answers
    // NotStarted.
    m_started = m_process->waitForStarted(10000);
}

CalcHelperProcess::~CalcHelperProcess()
{
    if (m_process->state() != QProcess::NotRunning) {
        m_process->kill();
        m_process->waitForFinished(-1);
    }
}

void CalcHelperProcess::write(std::string_view bytes)
{
    if (m_started && m_process->state() == QProcess::Running)
        m_process->write(bytes.data(), qint64(bytes.size()));
}

CalcHelperProcess::Result CalcHelperProcess::finish(std::chrono::milliseconds silenceLimit)
{
    if (!m_started)
        return {Outcome::NotStarted, -1};
    QProcess &process = *m_process;
    bool silent = false;
    // A helper already ended skips the wait and is judged by its exit at once.
    if (process.state() != QProcess::NotRunning) {
        process.closeWriteChannel();
        QEventLoop loop;
        QTimer silence;
        silence.setSingleShot(true);
        QObject::connect(&silence, &QTimer::timeout, &loop, [&] {
            silent = true;
            loop.quit();
        });
        // Each output chunk is read and dropped, then the timer restarts with the interval set
        // below, so silenceLimit counts from the last sign of life, not from the start.
        QObject::connect(&process, &QProcess::readyReadStandardOutput, &loop, [&] {
            process.readAllStandardOutput();
            silence.start();
        });
        QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
        silence.start(int(silenceLimit.count()));
        // Checked again: a helper that ended before the connections were made sends no finished
        // that could end the loop.
        if (process.state() != QProcess::NotRunning)
            loop.exec();
    }
    // Still running after the loop can only mean the timer fired; the kill and wait leave no
    // process behind.
    if (silent || process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished(-1);
        return {Outcome::Silent, -1};
    }
    // A crash gives no exit code worth reporting, so it stays -1.
    if (process.exitStatus() != QProcess::NormalExit)
        return {Outcome::Crashed, -1};
    return {Outcome::Finished, process.exitCode()};
}
