#include "RecordClock.h"

#include <gtest/gtest.h>

TEST(RecordClock, DropsWholeDaysAndPadsToTwoCharacters)
{
    const struct
    {
        std::int64_t nSeconds;
        const char* pszText;
    } cases[] = {
        {0, "00 : 00 : 00"},
        {59, "00 : 00 : 59"},
        {3600 + 2 * 60 + 3, "01 : 02 : 03"},
        {86400 + 3600 + 60 + 1, "01 : 01 : 01"},
        {86400, "00 : 00 : 00"},
        {23 * 3600 + 59 * 60 + 59, "23 : 59 : 59"},
        {100 * 3600, "04 : 00 : 00"},
        {-5, "00 : 00 : -5"},      // clock set back: "-5" has two characters already
        {-65, "00 : -1 : -5"},
    };
    for (const auto& test : cases)
        EXPECT_EQ(FormatRecordClock(test.nSeconds).toStdString(), test.pszText) << test.nSeconds;
}
