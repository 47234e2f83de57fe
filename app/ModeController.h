#pragma once

#include <QTimer>

#include <functional>

class CCaptureEngine;
class CDialog2D;
class CDialog3D;
class CMainWindowLink;
class QObject;
class QPushButton;
class QWidget;

// The main window's windows that the modes show and hide.
struct CModeWindows
{
    QPushButton* p2DButton = nullptr;
    QPushButton* p3DButton = nullptr;
    QPushButton* pWebButton = nullptr;
    QWidget* pFolderEdit = nullptr;
    QWidget* pBrowseButton = nullptr;
    QWidget* pModeTab = nullptr;
    QWidget* pFileList = nullptr;
    CDialog2D* p2DPanel = nullptr;
    CDialog3D* p3DPanel = nullptr;
    // The web panel, once the web views are made; null before.
    std::function<QWidget*()> webPanel;
};

// The switch between 2D, 3D and web mode: which windows each mode shows, the start of each
// camera kind's preview, and the reaction to cameras coming and going. The main window owns
// one; UI thread only.
class CModeController
{
public:
    // videoHost gives where the video belongs now (the full-screen window while full screen
    // is on, else the picture area); pEventWindow receives the engine's events.
    CModeController(CCaptureEngine& engine, CMainWindowLink& link, std::function<QWidget*()> videoHost,
                    QObject* pEventWindow);

    // Hands over the windows, once they exist; no mode is selected before.
    void SetWindows(CModeWindows windows) { m_windows = std::move(windows); }

    // Mode 0 2D, 1 3D, 2 web: shows the mode's windows and starts its preview. 1, or 0 when a
    // switch is already under way.
    int SelectMode(int nMode);
    int GetMode() const { return m_nMode; }
    // Starts the first camera, or keeps the open one running with its stereo processing off.
    // 0 when no preview could be started.
    int Start2DOperation();
    // Keeps an open stereo camera or starts the first one, with its stereo processing on.
    int Start3DOperation();
    // A device came or went (DBT_DEVICEARRIVAL, DBT_DEVICEREMOVECOMPLETE of
    // DeviceArrivalWatch.h): an arrival restarts the current mode once the device has
    // settled. Always true.
    bool OnDeviceChange(unsigned nEventType);
    // The engine's events: the result of HandlePipelineEvents.
    int OnGraphNotify();
    // The running camera was removed: the preview is released and the mode restarted. 0.
    int OnDeviceLost();
    // No restart is waiting any more: the window is going.
    void Stop() { m_deviceSettleTimer.stop(); }

private:
    struct CModeView;

    void ShowModeWindows(const CModeView& view);
    bool StartPreview(int nIndex);

    CCaptureEngine& m_engine;
    CMainWindowLink& m_link;
    std::function<QWidget*()> m_videoHost;
    QObject* m_pEventWindow;
    CModeWindows m_windows;
    int m_nMode = 0;
    bool m_bSwitchingMode = false;
    // Runs the restart after a device arrival once the device has settled; a burst of
    // arrivals restarts once.
    QTimer m_deviceSettleTimer;
};
