#pragma once

#include <functional>

// The tests' waits on the UI thread. Every wait is an upper bound, never a measure.

// nMilliseconds times TALWICK_TEST_WAIT_SCALE (1 when unset): the sanitizer build runs several
// times slower, and an upper bound on a wait must hold there too. Waits of these helpers are
// stretched already; a test stretches its own waits on processes with it.
int TestWaitMs(int nMilliseconds);

// Processes events until the condition holds or nMilliseconds (stretched) passed; true when it
// held.
bool WaitFor(const std::function<bool()>& condition, int nMilliseconds = 10000);

// Processes events for nMilliseconds: only where time itself is what a test needs (to show
// that something does NOT happen, or that a frozen picture stays frozen).
void ProcessEventsFor(int nMilliseconds);
