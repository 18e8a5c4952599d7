/*
 * Runs one thread that sleeps on a condition variable until arm() sets a deadline. If the deadline
 * passes unchanged, the thread runs m_onExpiry and then gives the blocked caller GraceAfterCut to
 * disarm; if the caller does not, it ends the process with the armed exit code. All state is
 * shared under m_mutex, and every change is followed by a notify.
 */
#include "Watchdog.h"

#include <unistd.h>

namespace {
// How long cutting the connection may take to free a blocked call.
constexpr auto GraceAfterCut = std::chrono::seconds(5);
} // namespace

Watchdog::Watchdog(std::function<void()> onExpiry)
    : m_onExpiry(std::move(onExpiry))
    , m_thread([this] { watch(); })
{
}

Watchdog::~Watchdog()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_changed.notify_all();
    m_thread.join();
}

void Watchdog::arm(std::chrono::milliseconds limit, int exitCode)
{
    {
        std::lock_guard lock(m_mutex);
        m_deadline = std::chrono::steady_clock::now() + limit;
        m_exitCode = exitCode;
    }
    m_changed.notify_all();
}

void Watchdog::disarm()
{
    {
        std::lock_guard lock(m_mutex);
        m_deadline.reset();
    }
    m_changed.notify_all();
}

bool Watchdog::fired() const
{
    std::lock_guard lock(m_mutex);
    return m_fired;
}

void Watchdog::watch()
{
    std::unique_lock lock(m_mutex);
    while (!m_stopping) {
        if (!m_deadline) {
            m_changed.wait(lock);
            continue;
        }
        const auto deadline = *m_deadline;
        // A wakeup before the deadline only rechecks the state.
        if (m_changed.wait_until(lock, deadline) != std::cv_status::timeout)
            continue;
        // A deadline that was disarmed or re-armed after this wait began must not fire.
        if (!m_deadline || *m_deadline != deadline)
            continue;
        m_fired = true;
        const int exitCode = m_exitCode;
        // The lock is released while onExpiry cuts the connection, because the freed caller's
        // WatchedCall disarms under this same lock.
        lock.unlock();
        m_onExpiry();
        lock.lock();
        const bool freed = m_changed.wait_for(lock, GraceAfterCut,
                                              [&] { return m_stopping || !m_deadline || *m_deadline != deadline; });
        if (!freed)
            _exit(exitCode);
    }
}
