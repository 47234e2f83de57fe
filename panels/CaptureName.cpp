/*
 * Turns the current local time and a running counter into a file's base name.
 */
#include "CaptureName.h"

#include <cstdio>

CCaptureName::CCaptureName(Clock clock)
    : m_clock(clock ? std::move(clock) : Clock([] { return std::time(nullptr); }))
{
}

std::string CCaptureName::MakeCaptureName()
{
    ++m_nFileCounter;
    const std::time_t now = m_clock();
    std::tm local{};
    localtime_r(&now, &local);
    char szName[96];
    // tm_year counts from 1900 and tm_mon from 0, hence the additions.
    std::snprintf(szName, sizeof szName, "%d%d%d_%d%d%d_%d", local.tm_year + 1900, local.tm_mon + 1,
                  local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec, m_nFileCounter);
    return szName;
}
