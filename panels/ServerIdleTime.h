#pragma once

#include <chrono>
#include <optional>

// Time since the last input the X server received from any client's keyboard or pointer,
// through its screen-saver extension; empty when the program does not run on X11 or the
// server lacks the extension.
std::optional<std::chrono::milliseconds> QueryServerIdleTime();
