#pragma once

#include <QElapsedTimer>
#include <QObject>

class CReadAloud;

// For measurements of reading aloud: prints «reading <event> <ms>» on standard output, the
// milliseconds since the key (or button) started reading the page, for the first sample of
// speech handed to the audio sink and for the whole page recognised.
class CReadingReport : public QObject
{
public:
    explicit CReadingReport(CReadAloud& reader);

private:
    void Print(const char* pszEvent) const;

    QElapsedTimer m_sinceKey;
};
