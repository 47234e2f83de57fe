#pragma once

#include <QObject>

#include <gst/gst.h>

class CMainWindow;

// For CPU measurements of the live picture: prints «frames painted N» (the new frames the
// main window's preview has painted so far) once a second on standard output, so that a
// benchmark can divide the CPU the program used by the frames it showed.
class CPaintedFrameReport : public QObject
{
public:
    // Watches the video window the main window's initialisation made; create it before the
    // main window's modal run starts.
    explicit CPaintedFrameReport(CMainWindow& mainWindow);

private:
    void Watch();
    void Print() const;

    CMainWindow& m_mainWindow;
    long long m_nPainted = 0;
    GstClockTime m_nLastPts = 0;
    bool m_bAnyPainted = false;
};
