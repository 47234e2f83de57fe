#pragma once

#include <QObject>

class CMainWindow;

// For start-up measurements: when the main window's preview paints its first frame, prints
// «first frame painted after N ms» (since the process started) and closes the window.
class CFirstFrameReport : public QObject
{
public:
    // Watches the video window the main window's initialisation made; create it before the
    // main window's modal run starts.
    explicit CFirstFrameReport(CMainWindow& mainWindow);

private:
    void Watch();
    void OnFramePainted();

    CMainWindow& m_mainWindow;
    bool m_bReported = false;
};
