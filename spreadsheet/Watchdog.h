#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

// A call into the office blocks for as long as the office takes, forever when it hangs. The
// watchdog runs beside such calls: when one outlasts its limit it runs onExpiry (which cuts the
// connection, so the call throws), and if even that does not free the caller within a few
// seconds it ends the program with the exit code given to arm.
class Watchdog
{
public:
    explicit Watchdog(std::function<void()> onExpiry);
    ~Watchdog();
    Watchdog(const Watchdog &) = delete;
    Watchdog &operator=(const Watchdog &) = delete;

    void arm(std::chrono::milliseconds limit, int exitCode);
    void disarm();
    // True once a limit has run out; stays true.
    bool fired() const;

private:
    void watch();

    std::function<void()> m_onExpiry;
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::optional<std::chrono::steady_clock::time_point> m_deadline;
    int m_exitCode = 0;
    bool m_fired = false;
    bool m_stopping = false;
    std::thread m_thread;
};

// Arms the watchdog for the length of one scope.
class WatchedCall
{
public:
    WatchedCall(Watchdog &watchdog, std::chrono::milliseconds limit, int exitCode)
        : m_watchdog(watchdog)
    {
        m_watchdog.arm(limit, exitCode);
    }
    ~WatchedCall() { m_watchdog.disarm(); }
    WatchedCall(const WatchedCall &) = delete;
    WatchedCall &operator=(const WatchedCall &) = delete;

private:
    Watchdog &m_watchdog;
};
