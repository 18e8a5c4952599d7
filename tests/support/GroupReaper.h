#pragma once

#include <QString>

#include <sys/types.h>

// Ends a process group that a test started in a session of its own (an office), and removes
// its folder, once the test process has ended, however it ended: killed, interrupted from the
// terminal with the group it ran in, or crashed before its clean-up. A watcher in another
// session waits on a pipe that only this process holds open; when the pipe closes without a
// word, it kills the group by its id. release() tells the watcher that the test stopped the
// group itself.
class GroupReaper
{
public:
    GroupReaper(pid_t group, const QString &folder);
    ~GroupReaper();
    GroupReaper(const GroupReaper &) = delete;
    GroupReaper &operator=(const GroupReaper &) = delete;

    void release();

private:
    int m_pipe = -1;
    pid_t m_watcher = -1;
};
