/*
 * Runs the numbered steps of a run so that a failing step becomes a warning message carrying its
 * number instead of ending the run. pause gives the host a turn and turns a stop request into
 * RunCancelled.
 */
#include "RunSteps.h"

#include "base/RunFailure.h"
#include "base/UserInteraction.h"
#include "report/ErrorReport.h"
#include "run/RunHost.h"

RunSteps::RunSteps(RunHost &host)
    : m_host(host)
{
}

bool RunSteps::step(int number, const std::function<void()> &action)
{
    QString description;
    try {
        action();
        return true;
    } catch (const RunCancelled &) {
        // Rethrown untouched, so a stop request passes out of every step and ends the whole run.
        throw;
    } catch (const RunFailure &failure) {
        description = failure.description();
    } catch (const std::bad_alloc &) {
        // Caught before std::exception, from which it derives, so it gets its own text.
        description = QStringLiteral("Out of memory");
    } catch (const std::exception &failure) {
        description = QString::fromLocal8Bit(failure.what());
    }
    m_lastFailure = description;
    m_host.interaction().message(ErrorReportText(description, number), ErrorReportCaption,
                                 UserInteraction::Icon::Warning);
    return false;
}

void RunSteps::pause()
{
    m_host.yield();
    if (m_host.stopRequested())
        throw RunCancelled();
}
