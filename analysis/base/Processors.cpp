#include "Processors.h"

#include <QThread>

#include <algorithm>
#include <sched.h>

int UsableProcessorCount()
{
    // The mask is sized for the host: a fixed cpu_set_t holds 1024 processors, and
    // sched_getaffinity refuses a mask smaller than the kernel's.
    for (int size = 1024; size <= (1 << 20); size *= 2) {
        cpu_set_t *set = CPU_ALLOC(size);
        if (!set)
            break;
        const std::size_t bytes = CPU_ALLOC_SIZE(size);
        CPU_ZERO_S(bytes, set);
        const int result = sched_getaffinity(0, bytes, set);
        const int count = result == 0 ? CPU_COUNT_S(bytes, set) : 0;
        CPU_FREE(set);
        if (result == 0)
            return std::max(1, count);
        if (errno != EINVAL)
            break;
    }
    return std::max(1, QThread::idealThreadCount());
}
