// Snapshot names: local time without padding, then the surface's own counter.

#include "CaptureName.h"

#include <gtest/gtest.h>

namespace {

std::time_t LocalTime(int nYear, int nMonth, int nDay, int nHour, int nMinute, int nSecond)
{
    std::tm local{};
    local.tm_year = nYear - 1900;
    local.tm_mon = nMonth - 1;
    local.tm_mday = nDay;
    local.tm_hour = nHour;
    local.tm_min = nMinute;
    local.tm_sec = nSecond;
    // With -1, mktime works out itself whether daylight saving applies on that date, so the hour
    // given here is the hour that comes back as local time.
    local.tm_isdst = -1;
    return std::mktime(&local);
}

TEST(CaptureName, LocalTimeUnpaddedThenTheCounter)
{
    std::time_t now = LocalTime(2026, 3, 4, 5, 6, 7);
    // The clock reads now by reference, so a later assignment moves the time under the same object
    // while its counter carries on.
    CCaptureName name([&now] { return now; });
    // Year 2026, month 3, day 4 join to 202634, then 5, 6, 7 to 567, then counter 1.
    EXPECT_EQ(name.MakeCaptureName(), "202634_567_1");
    EXPECT_EQ(name.MakeCaptureName(), "202634_567_2") << "the same second, told apart by the counter";
    now = LocalTime(2010, 3, 5, 9, 7, 4);
    EXPECT_EQ(name.MakeCaptureName(), "201035_974_3");
    now = LocalTime(2026, 12, 31, 23, 59, 58);
    EXPECT_EQ(name.MakeCaptureName(), "20261231_235958_4");
    EXPECT_EQ(name.m_nFileCounter, 4);
}

TEST(CaptureName, EverySurfaceCountsOnItsOwn)
{
    const std::time_t now = LocalTime(2026, 3, 4, 5, 6, 7);
    CCaptureName first([now] { return now; });
    CCaptureName second([now] { return now; });
    // Moves only the first counter to 1; a shared counter would make the next name end in _2.
    first.MakeCaptureName();
    EXPECT_EQ(second.MakeCaptureName(), "202634_567_1");
}

} // namespace
