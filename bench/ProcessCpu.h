// CPU time the benchmark process has used so far, user and system, in
// seconds; and how many times its threads have woken so far.
#pragma once

#include <sys/resource.h>

#include <cstdint>

namespace bench {

inline double ProcessCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Every time a thread of the process gave up the processor to wait (for a
// timer, an event, a lock) and was woken again: the voluntary context
// switches of all its threads, those that ended included.
inline uint64_t ProcessWakeUps() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<uint64_t>(usage.ru_nvcsw);
}

}  // namespace bench
