#pragma once

#include "CaptureEngine.h"
#include "Dialog2D.h"
#include "Dialog3D.h"
#include "DialogBase.h"
#include "DialogWeb.h"
#include "MainWindowLink.h"
#include "ModeController.h"

#include <QIcon>
#include <QPointer>
#include <QTimer>

#include <memory>

class CUserSettings;
class CBannerView;
class CDeviceArrivalWatch;
class CMediaLibrary;
class CReadAloud;
class CReadingTextView;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabWidget;

// The program's only top-level window, from template 102: owns the capture engine and the
// control panels, lays out the picture, the panels and the media list, and routes the keys
// and commands; its mode controller switches between 2D, 3D and web mode as cameras come and
// go.
// Run it with DoModal; the settings are created at initialisation and saved when the window
// is destroyed.
class CMainWindow : public CDialogBase, public CMainWindowLink
{
public:
    // The start-up timer.
    static constexpr int kStartupTimer = 1;
    // Smallest client size the window can be dragged to.
    static constexpr int kMinimumWidth = 900;
    static constexpr int kMinimumHeight = 600;

    CMainWindow();
    ~CMainWindow() override;

    // The switch between 2D, 3D and web mode.
    CModeController& GetModes() { return m_modes; }
    const CModeController& GetModes() const { return m_modes; }

    // Commands: 1026-1028 the modes, 1044 releases the preview, IDM_ABOUTBOX the About box,
    // the picture's commands of MainWindowControls.h as their keys;
    // the media library's commands arrive here by their menu numbers.
    void OnCommand(int nId) override;
    // The media library's listing: folder becomes the capture folder and is listed again.
    void ListCaptureFolder(const std::string& folder) override;
    void AddCapturedFile(const std::string& path) override;
    // On: a new full-screen window over the whole screen takes the video, with a new control
    // bar over it. Off: the video goes back to the picture area; closing the pair is the
    // caller's. True.
    bool SetFullScreen(bool bOn) override;
    QObject* GetEventWindow() override { return this; }
    // The media library; null once the window is destroyed.
    const CMediaLibrary* GetMediaLibrary() const { return m_pLibrary.get(); }

    // Keys on the media list go to its commands; Escape and Enter never close the window;
    // Ctrl+1, Ctrl+2, Ctrl+3 choose the modes, F1 opens the About box.
    bool PreTranslateMessage(const QKeyEvent& key, int nCtrlId) override;

    // Members the panels and the full-screen windows use (the link's m_nPlacementMode and
    // m_picture too).
    CCaptureEngine m_engine;
    std::unique_ptr<CDialog2D> m_p2DPanel;
    std::unique_ptr<CDialog3D> m_p3DPanel;
    // Shows the web setting's page, or the key guide when there is none.
    std::unique_ptr<CDialogWeb> m_pWebPanel;

protected:
    bool OnInitDialog() override;
    void OnSize(int cx, int cy) override;
    void OnTimer(int nIdEvent) override;
    void OnDestroy() override;
    bool event(QEvent* pEvent) override;
    void moveEvent(QMoveEvent* pEvent) override;
    // The window's own menu on its empty area: the modes, in 2D mode the picture's colour
    // pairs, reading line and strip, turn, mirror and camera settings, and the About box.
    void contextMenuEvent(QContextMenuEvent* pEvent) override;

private:
    void BindControls();
    void CreatePanels();
    void ApplySkins();
    void SetUpModeTab();
    void RegisterDeviceArrival();
    // What waits for the first painted frame (or the start-up timer, without a camera): a
    // remote banner may start the web engine, and the recognition engine loads; shows the
    // banner's latest address.
    void StartDeferredWork();
    void Layout();
    void OnStartupWaitOver();
    void OnListContextMenu(const QPoint& position);
    void ShowAboutBox();
    // Where the video belongs: the full window while full screen is on, else the picture.
    QWidget* VideoHost() const;
    // Opens the text of the page being read aloud, or closes it.
    void ToggleTextView();

    CModeController m_modes{m_engine, *this, [this] { return VideoHost(); }, this};
    int m_bLayoutReady = 0;
    int m_nTimerId = 0;
    int m_bFullScreen = 0;
    QIcon m_hIcon;
    std::unique_ptr<CDeviceArrivalWatch> m_pDeviceWatch;
    // The picture's settings the user changed, kept in their own file beside config.xml.
    std::shared_ptr<CUserSettings> m_pUserSettings;
    // The thumbnails of the capture folder and the file commands on them, over m_fileList
    // and m_folderEdit; it goes before they do.
    std::unique_ptr<CMediaLibrary> m_pLibrary;
    // Reads the page aloud in every mode; its text view opens when asked for.
    std::unique_ptr<CReadAloud> m_pReader;
    QPointer<CReadingTextView> m_pTextView;

    QPushButton* m_mode2DButton = nullptr;
    QPushButton* m_mode3DButton = nullptr;
    QPushButton* m_modeWebButton = nullptr;
    QTabWidget* m_modeTab = nullptr;
    QPushButton* m_browseButton = nullptr;
    QLineEdit* m_folderEdit = nullptr;
    QListWidget* m_fileList = nullptr;
    QTabWidget* m_videoTab = nullptr;
    QWidget* m_bannerBrowser = nullptr;
    // The banner shows the key guide, without the web engine, unless the banner list gives a
    // remote page, which it shows only once the first camera frame was painted or the start-up
    // timer ran: making the first web view starts the web engine, which blocks this thread
    // for a while.
    std::unique_ptr<CBannerView> m_pBanner;
    int m_bWebViewsAllowed = 0;
};
