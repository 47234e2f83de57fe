/*
 * Ties three moments of reading a page aloud to printed lines, timed from a clock that each
 * PageStarted restarts.
 */
#include "ReadingReport.h"

#include "ReadAloud.h"

#include <cstdio>

CReadingReport::CReadingReport(CReadAloud& reader)
{
    connect(&reader, &CReadAloud::PageStarted, this, [this] {
        m_sinceKey.start();
        Print("started");
    });
    connect(&reader.GetReader(), &CPageReader::FirstSampleHanded, this, [this] { Print("first-sample"); });
    connect(&reader, &CReadAloud::PageRecognised, this, [this] { Print("recognised"); });
}

void CReadingReport::Print(const char* pszEvent) const
{
    // An event that comes before the first PageStarted prints -1.
    std::printf("reading %s %lld\n", pszEvent, m_sinceKey.isValid() ? m_sinceKey.elapsed() : -1LL);
    std::fflush(stdout);
}
