#include "platform/ThreadPriority.h"

#include <cerrno>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace orvex {

bool LowerThisThreadPriority()
{
    // A new thread has its creator's nice value; on Linux each thread has
    // its own, set through its thread id.
    const auto self = static_cast<id_t>(::syscall(SYS_gettid));
    errno = 0;
    const int nice = ::getpriority(PRIO_PROCESS, self);
    if (nice == -1 && errno != 0)
        return false;
    return ::setpriority(PRIO_PROCESS, self, nice < 19 ? nice + 1 : 19) == 0;
}

}  // namespace orvex
