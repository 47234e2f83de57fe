/*
 * Waits that keep the Qt event loop running: WaitFor checks its condition between short runs of
 * the loop, and ProcessEventsFor runs it once for a fixed time.
 */
#include "TestWait.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>
#include <QtGlobal>

#include <algorithm>

namespace {

// Runs the event loop for a while, idle between events.
void RunEventLoop(int nMilliseconds)
{
    QEventLoop loop;
    QTimer::singleShot(nMilliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace

int TestWaitMs(int nMilliseconds)
{
    // Read once per process. Unset or not a number reads as 0, which the maximum raises to 1.
    static const int nScale = std::max(1, qEnvironmentVariableIntValue("TALWICK_TEST_WAIT_SCALE"));
    return nMilliseconds * nScale;
}

bool WaitFor(const std::function<bool()>& condition, int nMilliseconds)
{
    const QDeadlineTimer deadline(TestWaitMs(nMilliseconds));
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        RunEventLoop(5);
    }
    return true;
}

void ProcessEventsFor(int nMilliseconds)
{
    RunEventLoop(nMilliseconds);
}
