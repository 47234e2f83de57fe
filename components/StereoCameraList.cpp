/*
 * Turns the text of the camera list into id and layout entries and looks cameras up in them. Load
 * empties the list and hands the file's text to Parse, which cuts it into lines and passes what
 * remains of each to ParseEntry. Parse itself appends, so calling it again adds to the entries
 * already there. Find returns the first match, so a later line for the same ids has no effect.
 */
#include "StereoCameraList.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace
{
constexpr std::string_view kWhitespace = " \t\r";

std::string_view Trimmed(std::string_view text)
{
    const size_t nFirst = text.find_first_not_of(kWhitespace);
    // Without this return, substr would be given npos as its start and throw for text that is all
    // whitespace.
    if (nFirst == std::string_view::npos)
        return {};
    return text.substr(nFirst, text.find_last_not_of(kWhitespace) - nFirst + 1);
}

// The next word of text, which then starts after it.
std::string_view NextWord(std::string_view& text)
{
    text = Trimmed(text);
    // The last word has no whitespace after it, so find gives npos; the minimum then takes the
    // rest of the text.
    const size_t nEnd = std::min(text.find_first_of(kWhitespace), text.size());
    const std::string_view word = text.substr(0, nEnd);
    text.remove_prefix(nEnd);
    return word;
}
}

bool CStereoCameraList::Load(const std::string& sPath)
{
    // Cleared before the file is opened, so a failed load leaves no entries from an earlier one.
    m_entries.clear();
    m_badLines.clear();
    std::ifstream file(sPath, std::ios::binary);
    if (!file)
        return false;
    std::ostringstream text;
    text << file.rdbuf();
    if (file.bad())
        return false;
    Parse(text.str());
    return true;
}

void CStereoCameraList::Parse(std::string_view text)
{
    int nLine = 0;
    while (!text.empty()) {
        ++nLine;
        const size_t nEnd = std::min(text.find('\n'), text.size());
        std::string_view line = text.substr(0, nEnd);
        // Steps over the newline too. A last line without one ends at text.size(), and the minimum
        // keeps remove_prefix within the text.
        text.remove_prefix(std::min(nEnd + 1, text.size()));

        // Without a "#" the whole line is kept. Trimming also drops the "\r" of files with Windows
        // line ends.
        line = Trimmed(line.substr(0, line.find('#')));
        if (line.empty())
            continue;
        CEntry entry;
        if (ParseEntry(line, &entry))
            m_entries.push_back(entry);
        else
            m_badLines.push_back(nLine);
    }
}

bool CStereoCameraList::ParseEntry(std::string_view line, CEntry* pEntry)
{
    const std::string_view ids = NextWord(line);
    const std::string_view layout = NextWord(line);
    // A third word makes the line a bad one.
    if (!Trimmed(line).empty())
        return false;
    // Split at the first colon; a second one would land in the product id and fail its digit test.
    const size_t nColon = ids.find(':');
    if (nColon == std::string_view::npos || !ParseUsbId(ids.substr(0, nColon), &pEntry->nVendor) ||
        !ParseUsbId(ids.substr(nColon + 1), &pEntry->nProduct))
        return false;
    if (layout == "left-right")
        pEntry->eLayout = EStereoLayout::LeftRight;
    else if (layout == "right-left")
        pEntry->eLayout = EStereoLayout::RightLeft;
    else
        return false;
    return true;
}

bool CStereoCameraList::ParseUsbId(std::string_view text, std::uint16_t* pnId)
{
    // Four digits at most keep the value within 16 bits. "1a2b" builds up as 1, 26, 418, 6699.
    if (text.empty() || text.size() > 4)
        return false;
    unsigned nId = 0;
    for (const char c : text) {
        int nDigit;
        if (c >= '0' && c <= '9')
            nDigit = c - '0';
        else if (c >= 'a' && c <= 'f')
            nDigit = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            nDigit = c - 'A' + 10;
        else
            return false;
        nId = nId * 16 + static_cast<unsigned>(nDigit);
    }
    *pnId = static_cast<std::uint16_t>(nId);
    return true;
}

EStereoLayout CStereoCameraList::Find(std::uint16_t nVendor, std::uint16_t nProduct) const
{
    for (const CEntry& entry : m_entries) {
        if (entry.nVendor == nVendor && entry.nProduct == nProduct)
            return entry.eLayout;
    }
    return EStereoLayout::None;
}
