#include "ConverterWorker.h"

#include "base/ChildProcess.h"
#include "conversion/Converter.h"

#include "converter/ExitStatus.h"
#include "converter/ServeProtocol.h"

#include <QEventLoop>
#include <QFile>
#include <QProcess>

#include <algorithm>
#include <csignal>
#include <sys/prctl.h>
#include <unistd.h>

ConverterWorker::ConverterWorker(QString program)
    : m_program(program.isEmpty() ? ConverterPath() : std::move(program))
{
}

ConverterWorker::~ConverterWorker()
{
    stop();
}

void ConverterWorker::start()
{
    m_process = std::make_unique<QProcess>();
    m_process->setStandardErrorFile(QProcess::nullDevice());
    m_process->setChildProcessModifier([] {
        // A group of its own, so a stand-in converter's children end with it; and ended when
        // this program dies, however it dies.
        setpgid(0, 0);
        prctl(PR_SET_PDEATHSIG, SIGTERM);
    });
    // poppler makes a small object for every character of a page and frees them all when the
    // page is done. glibc keeps only seven free blocks of each size at hand, so most of those
    // go the slow way through its heap; with room for more, the converter is some 15 % faster.
    // Set first, so that a value of the user's own still wins.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    const QString tunables = environment.value(QStringLiteral("GLIBC_TUNABLES"));
    environment.insert(QStringLiteral("GLIBC_TUNABLES"),
                       QStringLiteral("glibc.malloc.tcache_count=10000")
                           + (tunables.isEmpty() ? QString() : QLatin1Char(':') + tunables));
    // Tesseract's OpenMP threads: one each, as the converters side by side are one a processor.
    environment.insert(QStringLiteral("OMP_THREAD_LIMIT"), QStringLiteral("1"));
    m_process->setProcessEnvironment(environment);
    m_process->start(m_program, {QStringLiteral("--serve")});
    m_startFailed = !m_process->waitForStarted(-1);
}

void ConverterWorker::submit(const QStringList &arguments)
{
    m_busy = true;
    m_answered = false;
    m_answer.clear();
    m_result = 0;
    m_pagesDone = 0;
    m_progressed = false;
    const QByteArray command = ServeCommand(arguments);
    // An empty argument would end the command early; the converter takes none.
    if (command.isEmpty()) {
        m_answer = "pdftotext: an empty argument";
        m_result = ConverterExit::BadUsage;
        m_answered = true;
        return;
    }
    // A converter that ended while it had nothing to do (killed from outside) is noticed here,
    // so that the command goes to a new one instead of failing.
    if (m_process && m_process->state() != QProcess::NotRunning)
        m_process->waitForFinished(0);
    if (!m_process || m_process->state() == QProcess::NotRunning)
        start();
    if (m_startFailed) {
        m_answered = true;
        return;
    }
    // Written now: a command is far smaller than the pipe's buffer, and the converter should
    // not wait for this program's next event loop to start on it.
    if (m_process->write(command.data(), qint64(command.size())) == qint64(command.size()))
        m_process->waitForBytesWritten(-1);
}

bool ConverterWorker::hasAnswered()
{
    if (!m_busy)
        return false;
    if (m_answered)
        return true;
    while (m_process->canReadLine()) {
        QByteArray line = m_process->readLine();
        line.chop(1);
        const std::string_view text(line.constData(), std::size_t(line.size()));
        if (const std::optional<int> pages = ParseProgressLine(text)) {
            m_pagesDone = *pages;
            m_progressed = true;
            continue;
        }
        m_answered = true;
        const std::optional<CommandAnswer> answer = ParseAnswerLine(text);
        if (!answer) {
            // Not an answer at all: a converter that cannot be trusted any further.
            stop();
            m_busy = m_answered = true;
            m_result = -1;
            m_answer.clear();
            return true;
        }
        m_result = answer->status;
        m_answer = QByteArray::fromStdString(answer->text);
        return true;
    }
    if (m_process->state() != QProcess::NotRunning)
        return false;
    // Ended while at the command: it crashed on this file, or gave up with a status of its own.
    const bool crashed = m_process->exitStatus() == QProcess::CrashExit || m_process->exitCode() == 0;
    m_result = crashed ? -1 : m_process->exitCode();
    m_answered = true;
    return true;
}

int ConverterWorker::takeResult()
{
    m_busy = m_answered = false;
    if (m_startFailed)
        return StartFailureBase + int(m_process->error());
    return m_result;
}

QString ConverterWorker::startFailure() const
{
    return m_process ? m_process->errorString() : QString();
}

void ConverterWorker::stop()
{
    m_busy = false;
    if (!m_process || m_process->state() == QProcess::NotRunning)
        return;
    // Asked first, so the converter can remove the file it was writing; forced when it does
    // not end soon.
    const pid_t group = pid_t(m_process->processId());
    ::kill(-group, SIGTERM);
    m_process->terminate();
    if (!m_process->waitForFinished(2000)) {
        ::kill(-group, SIGKILL);
        m_process->kill();
        m_process->waitForFinished(-1);
    }
}

int ConverterWorker::waitForAny(const std::vector<ConverterWorker *> &workers, const std::function<bool()> &keepWaiting)
{
    if (std::none_of(workers.begin(), workers.end(), [](ConverterWorker *w) { return w->isBusy(); }))
        return -1;
    int answered = -1;
    const auto connect = [&](QEventLoop &loop) {
        for (ConverterWorker *worker : workers) {
            if (!worker->isBusy() || !worker->m_process)
                continue;
            QObject::connect(worker->m_process.get(), &QProcess::readyReadStandardOutput, &loop, &QEventLoop::quit);
            QObject::connect(worker->m_process.get(), &QProcess::finished, &loop, &QEventLoop::quit);
        }
    };
    const auto anyAnswered = [&] {
        for (std::size_t i = 0; i < workers.size(); ++i) {
            if (workers[i]->hasAnswered() || (workers[i]->isBusy() && workers[i]->m_progressed)) {
                answered = int(i);
                return true;
            }
        }
        return false;
    };
    return WaitHandlingEvents(connect, anyAnswered, keepWaiting) ? answered : -1;
}
