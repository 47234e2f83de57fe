#pragma once

#include "StereoCameraProperties.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The real cameras known to be side-by-side stereo cameras, by USB vendor and product id,
// read from a small text file beside the program that users can extend. One camera a line:
//     <vendor id>:<product id>  <layout>
// with the ids in hexadecimal as lsusb shows them and the layout "left-right" (left eye in
// the left half) or "right-left". "#" starts a comment; blank lines are ignored.
class CStereoCameraList
{
public:
    static constexpr const char* kFileName = "stereo-cameras.conf";

    struct CEntry
    {
        std::uint16_t nVendor = 0;
        std::uint16_t nProduct = 0;
        EStereoLayout eLayout = EStereoLayout::LeftRight;
    };

    // Reads the file; false when it cannot be read (the list is then empty).
    bool Load(const std::string& sPath);

    // Takes the cameras from the text. Lines that are not a camera entry are left out and
    // their numbers (from 1) kept in BadLines().
    void Parse(std::string_view text);

    // The layout of a listed camera; EStereoLayout::None when it is not listed.
    EStereoLayout Find(std::uint16_t nVendor, std::uint16_t nProduct) const;

    const std::vector<CEntry>& Entries() const { return m_entries; }
    const std::vector<int>& BadLines() const { return m_badLines; }

    // A USB id as written in the file and in sysfs: one to four hexadecimal digits.
    static bool ParseUsbId(std::string_view text, std::uint16_t* pnId);

private:
    static bool ParseEntry(std::string_view line, CEntry* pEntry);

    std::vector<CEntry> m_entries;
    std::vector<int> m_badLines;
};
