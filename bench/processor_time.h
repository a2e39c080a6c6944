// The processor time of the whole process, for benchmarks whose work runs in other tasks and in Qt.
#pragma once

#include <ctime>

namespace norvessa::test {

inline double processorSeconds() {
    timespec time{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &time);
    return time.tv_sec + time.tv_nsec / 1e9;
}

}
