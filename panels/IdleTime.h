#pragma once

#include <chrono>
#include <functional>

// How long nobody has touched the mouse or the keyboard.
using CIdleSource = std::function<std::chrono::milliseconds()>;

// The idle time of the whole desktop: the X server's own count where the display offers the
// screen-saver extension, else (Wayland, other platforms) GetProgramIdleTime. UI thread only.
std::chrono::milliseconds GetDesktopIdleTime();

// The time since this program last received a key, mouse, wheel or touch event; counted from
// the first call, before which the user counts as active. UI thread only.
std::chrono::milliseconds GetProgramIdleTime();
