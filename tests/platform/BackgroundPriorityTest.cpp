#include "BackgroundPriority.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <thread>

namespace {

int NiceOfThisThread()
{
    return ::getpriority(PRIO_PROCESS, static_cast<id_t>(::syscall(SYS_gettid)));
}

} // namespace

// Background work gives way to the window's thread, only its own thread is lowered, and
// lowering it again changes nothing.
TEST(BackgroundPriority, LowersOnlyTheCallingThreadAndOnlyOnce)
{
    const int nMain = NiceOfThisThread();
    int nLowered = 0;
    int nAgain = 0;
    std::thread worker([&] {
        LowerThisThreadsPriority();
        nLowered = NiceOfThisThread();
        LowerThisThreadsPriority();
        nAgain = NiceOfThisThread();
    });
    worker.join();
    // Below normal, and never raised back above where the process runs.
    EXPECT_GT(nLowered, 0);
    EXPECT_GE(nLowered, nMain);
    EXPECT_EQ(nAgain, nLowered);
    EXPECT_EQ(NiceOfThisThread(), nMain);
}
