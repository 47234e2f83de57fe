#pragma once

#include <QPointer>

#include <string>

class CDialogBase;
class CFullScreenBar;
class CFullScreenWindow;
class CReadAloud;
class QObject;
class QWidget;

// What the panels and the full-screen windows reach of the main window: the placement mode of the video, the picture area that hosts the video window, the media
// library's listing and the new file added to it after every capture, and the
// full-screen pair. The main window derives from this; the application publishes it with
// SetMainWindow for as long as the main window runs.
class CMainWindowLink
{
public:
    int m_nPlacementMode = 0;      // video placement: 0 fit with the aspect ratio, 2 native size
    QWidget* m_picture = nullptr;  // the picture area (control 1004), host of the video window
    // The full-screen window and its bar while full screen is on; each deletes itself when
    // its window is destroyed, which clears these.
    QPointer<CFullScreenWindow> m_pFullWindow;
    QPointer<CFullScreenBar> m_pFullBar;
    // Reads the page aloud, in every mode; the main window owns it.
    CReadAloud* m_pReadAloud = nullptr;

    // Lists folder (the capture folder) in the media library again and makes it the capture
    // folder; UI thread only.
    virtual void ListCaptureFolder(const std::string& folder) = 0;
    // Shows the file at path (the file system's bytes), just captured, in the media library
    // without listing the folder again; UI thread only.
    virtual void AddCapturedFile(const std::string& path) = 0;
    // Enters (true) or leaves (false) full-screen mode; true.
    virtual bool SetFullScreen(bool bOn) = 0;
    // The receiver of the engine's events (GraphNotifyMessage); null without one.
    virtual QObject* GetEventWindow() { return nullptr; }

protected:
    CMainWindowLink() = default;
    ~CMainWindowLink() = default;
};

// The application's main window, or nullptr while none runs.
CMainWindowLink* GetMainWindow();
void SetMainWindow(CMainWindowLink* pMainWindow);
