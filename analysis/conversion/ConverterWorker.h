#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

class QProcess;

// A converter that stays running and takes one command after another (the converter's
// --serve mode), so that a run over many small PDFs pays for one program start per
// processor rather than one per file; the document read last stays open in it, so the page
// ranges of a long PDF that one worker converts read the file once.
//
// The converter starts with the first command and again with the first command after it
// ended or was stopped. It runs in a process group of its own, which is ended as a whole
// (SIGTERM, then SIGKILL), and it is ended by the system when this program dies.
class ConverterWorker
{
public:
    // program: the converter to run (ConverterPath of the engine).
    explicit ConverterWorker(QString program = {});
    ~ConverterWorker();
    ConverterWorker(const ConverterWorker &) = delete;
    ConverterWorker &operator=(const ConverterWorker &) = delete;

    // Hands the converter a command: its arguments as for one conversion.
    void submit(const QStringList &arguments);
    bool isBusy() const { return m_busy; }
    // True once the command has been answered, or the converter ended or failed to start
    // while at it.
    bool hasAnswered();

    // For an answered command: the converter's exit status for it, -1 when the converter
    // crashed, or StartFailureBase plus the failure's number when it could not be started.
    // Taking the result makes the worker free again.
    int takeResult();
    // The answer's line (the page count, or the failure's message), after takeResult().
    const QByteArray &answer() const { return m_answer; }
    // The pages of the command at work that the converter has read by OCR so far, as its
    // progress lines tell them; 0 for a new command.
    int pagesDone() const { return m_pagesDone; }
    // True when a progress line came since the last call.
    bool takeProgress() { return std::exchange(m_progressed, false); }

    // Why the converter could not be started, in the system's words.
    QString startFailure() const;

    // Ends the converter and with it the command at work.
    void stop();

    // Waits until one of the busy workers has an answer or has told its progress (at once
    // when one has) and gives its index; -1 when keepWaiting answered false first, or when
    // none is busy.
    static int waitForAny(const std::vector<ConverterWorker *> &workers, const std::function<bool()> &keepWaiting = {});

private:
    void start();

    QString m_program;
    std::unique_ptr<QProcess> m_process;
    bool m_busy = false;
    bool m_answered = false;
    bool m_startFailed = false;
    int m_result = 0;
    int m_pagesDone = 0;
    bool m_progressed = false;
    QByteArray m_answer;
};
