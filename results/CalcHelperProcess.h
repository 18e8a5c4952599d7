#pragma once

#include <QString>
#include <QStringList>

#include <chrono>
#include <memory>
#include <string_view>

class QProcess;

// The office helper program tallivorn-calc: beside the running program, or the program named
// by the environment variable TALLIVORN_CALC_HELPER.
QString CalcHelperPath();

// The office program: the one named by TALLIVORN_OFFICE when it is set, else LibreOffice's
// soffice; "" where no office is installed.
QString OfficeProgramPath();

// One run of the helper. The sheet stream is fed to its standard input as it is made; the
// window keeps handling its events while the helper works.
class CalcHelperProcess
{
public:
    enum class Outcome { Finished, NotStarted, Crashed, Silent };
    struct Result
    {
        Outcome outcome = Outcome::NotStarted;
        int exitCode = -1; // for Finished
    };

    CalcHelperProcess(const QString &program, const QStringList &arguments);
    ~CalcHelperProcess();
    CalcHelperProcess(const CalcHelperProcess &) = delete;
    CalcHelperProcess &operator=(const CalcHelperProcess &) = delete;

    bool started() const { return m_started; }
    // Queues bytes for the helper's input; they are passed on while events are handled.
    void write(std::string_view bytes);

    // Ends the input and waits for the helper to end. The helper prints a sign of life after
    // every step; when none comes for silenceLimit it is killed (Silent).
    Result finish(std::chrono::milliseconds silenceLimit);

private:
    std::unique_ptr<QProcess> m_process;
    bool m_started = false;
};
