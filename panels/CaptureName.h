#pragma once

#include <ctime>
#include <functional>
#include <string>

// Base names of the files a control surface saves: the local time without padding followed
// by the surface's own counter, so that two files saved within one second differ.
class CCaptureName
{
public:
    using Clock = std::function<std::time_t()>;

    // The calendar clock by default; tests give their own.
    explicit CCaptureName(Clock clock = nullptr);

    // Counts one up and returns e.g. "201035_974_3" (no extension, no folder).
    std::string MakeCaptureName();

    int m_nFileCounter = 0;

private:
    Clock m_clock;
};
