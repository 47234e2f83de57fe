// The string table: the button texts under their numbers, nothing under 101.

#include "Resource.h"
#include "StringTable.h"

#include <gtest/gtest.h>

namespace {

TEST(StringTable, TextsByNumber)
{
    const struct
    {
        int nId;
        const char* pszText;
    } kStrings[] = {
        {102, "Record"}, {103, "Stop"}, {104, "Mode"}, {105, "Full Screen"},
        {106, "Resolution Setting"}, {107, "Device"}, {108, "Freeze"}, {109, "Capture"},
        {110, "Zoom In"}, {111, "Zoom Out"}, {112, "Full"}, {113, "No Device"},
        {114, "3D Mode"}, {115, "Left/Right Eye Exchange"}, {116, "Read Aloud"}, {1000, "EXIT"},
    };
    for (const auto& string : kStrings)
        EXPECT_EQ(LoadString(string.nId), QString::fromUtf8(string.pszText)) << string.nId;
}

TEST(StringTable, MissingNumbersGiveEmptyText)
{
    // The system menu's About item depends on 101 being absent.
    for (const int nId : {IDS_ABOUTBOX, 0, 117, 999, 1001, -1})
        EXPECT_TRUE(LoadString(nId).isEmpty()) << nId;
}

} // namespace
