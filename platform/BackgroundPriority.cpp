#include "BackgroundPriority.h"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {
// Weight 335 against 1024: a third of a normal thread's share when both want the core.
constexpr int BackgroundNice = 5;
}

void LowerThisThreadsPriority()
{
    thread_local bool bLowered = false;
    if (bLowered)
        return;
    bLowered = true;
    // On Linux the nice value belongs to the thread; a pool thread keeps it for its later
    // tasks, which are background work of the same pool. Failing leaves the thread as it was.
    const auto nThread = static_cast<id_t>(::syscall(SYS_gettid));
    const int nNow = ::getpriority(PRIO_PROCESS, nThread);
    if (nNow < BackgroundNice)
        ::setpriority(PRIO_PROCESS, nThread, BackgroundNice);
}
