#pragma once

#include <ctime>

// CPU seconds used so far by this process or thread (CLOCK_PROCESS_CPUTIME_ID,
// CLOCK_THREAD_CPUTIME_ID).
double CpuSeconds(clockid_t clock);

// CPU seconds the virtual X server of $DISPLAY used so far; negative when it cannot be found.
double XServerCpuSeconds();
