#pragma once

#include <string>

class QWidget;

// What the panels and the full-screen windows reach of the main window: its live flag, the
// placement mode of the video, the picture area that hosts the video window, and the media
// library's listing, to be run after every new file in the capture folder. The main
// window derives from this; the application publishes it with SetMainWindow for as long as
// the main window runs.
class CMainWindowLink
{
public:
    int m_bLive = 1;               // 1 while the picture runs live, 0 while frozen
    int m_nPlacementMode = 0;      // video placement: 0 fit with the aspect ratio, 2 native size
    QWidget* m_picture = nullptr;  // the picture area (control 1004), host of the video window

    // Lists folder (the capture folder) in the media library again and makes it the capture
    // folder; UI thread only.
    virtual void ListCaptureFolder(const std::string& folder) = 0;

protected:
    CMainWindowLink() = default;
    ~CMainWindowLink() = default;
};

// The application's main window, or nullptr while none runs.
CMainWindowLink* GetMainWindow();
void SetMainWindow(CMainWindowLink* pMainWindow);
