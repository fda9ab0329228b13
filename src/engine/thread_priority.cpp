#include "engine/thread_priority.h"

#include <algorithm>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#if defined(__linux__)
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#endif

namespace engine {

void lowerThisThread() {
#if defined(__linux__)
    const pid_t self = gettid();
    errno = 0;
    const int now = getpriority(PRIO_PROCESS, id_t(self));
    if (errno == 0) setpriority(PRIO_PROCESS, id_t(self), std::min(19, now + 10));
#endif
}

void keepMemoryLean() {
#if defined(__GLIBC__)
    // A fixed threshold: glibc raises it after each large free, and pictures then come
    // from the heap, which does not shrink.
    mallopt(M_MMAP_THRESHOLD, 64 * 1024);
    mallopt(M_TRIM_THRESHOLD, 256 * 1024);
    mallopt(M_ARENA_MAX, 2);
#endif
}

}  // namespace engine
