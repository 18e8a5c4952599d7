#pragma once

#include <QString>

#include <functional>

class RunHost;

// The numbered steps of a run. A failing step shows the error report with its number, and the
// run goes on with the next step; only a stop request ends the run.
class RunSteps
{
public:
    explicit RunSteps(RunHost &host);

    // Runs one step; false when it failed.
    bool step(int number, const std::function<void()> &action);
    // Lets the window handle its events; throws RunCancelled once the program is closing.
    void pause();

    // The description of the last failed step, for the report of a file it left unread.
    const QString &lastFailure() const { return m_lastFailure; }

private:
    RunHost &m_host;
    QString m_lastFailure;
};
