#pragma once

#include "BannerWorker.h"
#include "CaptureEngine.h"
#include "Dialog2D.h"
#include "Dialog3D.h"
#include "DialogBase.h"
#include "DialogWeb.h"
#include "MainWindowLink.h"

#include <QIcon>
#include <QPointer>
#include <QTimer>

#include <memory>

class CMenu;
class CUserSettings;
class CWebView;
class CDeviceArrivalWatch;
class CKeyGuide;
class CMediaLibrary;
class CReadAloud;
class CReadingTextView;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabWidget;

// The program's only top-level window, from template 102: owns the capture engine and the
// control panels, lays out the picture, the panels and the media list, routes the keys, and
// switches between 2D, 3D and web mode as cameras come and go (the mode controller).
// Run it with DoModal; the settings are created at initialisation and saved when the window
// is destroyed.
class COrvantaDlg : public CDialogBase, public CMainWindowLink
{
public:
    // The start-up timer.
    static constexpr int kStartupTimer = 1;
    // Smallest client size the window can be dragged to.
    static constexpr int kMinimumWidth = 900;
    static constexpr int kMinimumHeight = 600;

    COrvantaDlg();
    ~COrvantaDlg() override;

    // Mode controller. Mode 0 2D, 1 3D, 2 web: shows the mode's windows and starts its
    // preview. 1, or 0 when a switch is already under way.
    int SelectMode(int nMode);
    // Starts the first camera, or keeps the open one running with its stereo processing off.
    // 0 when no preview could be started.
    int Start2DOperation();
    // Keeps an open stereo camera or starts the first one, with its stereo processing on.
    int Start3DOperation();
    // A device came or went (DBT_DEVICEARRIVAL, DBT_DEVICEREMOVECOMPLETE of
    // DeviceArrivalWatch.h): an arrival restarts the current mode once the device has
    // settled. Always true.
    bool OnDeviceChange(unsigned nEventType);
    // The engine's events: the result of HandleGraphEvents.
    int OnGraphNotify();
    // The running camera was removed: the preview is released and the mode restarted. 0.
    int OnDeviceLost();
    int GetMode() const { return m_nMode; }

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
    struct CModeView;

    void BindControls();
    void CreatePanels();
    void ApplySkins();
    void SetUpModeTab();
    void RegisterDeviceArrival();
    void StartBanner();
    void OnBannerAddress(const QString& address, const QByteArray& content);
    // What waits for the first painted frame (or the start-up timer, without a camera): a
    // remote banner may start the web engine, and the recognition engine loads; shows the
    // banner's latest address.
    void StartDeferredWork();
    // The banner's latest address: the key guide for the local page, else a web view.
    void ShowBanner();
    void Layout();
    void ShowModeWindows(const CModeView& view);
    bool StartPreview(int nIndex);
    void OnStartupWaitOver();
    void OnListContextMenu(const QPoint& position);
    void ShowAboutBox();
    void AppendPictureMenu(CMenu& menu) const;
    // Reading aloud's entries of the window menu.
    void AppendReadingMenu(CMenu& menu) const;
    // Where the video belongs: the full window while full screen is on, else the picture.
    QWidget* VideoHost() const;
    // Opens the text of the page being read aloud, or closes it.
    void ToggleTextView();

    int m_nMode = 0;
    int m_bLayoutReady = 0;
    int m_nTimerId = 0;
    int m_bSwitchingMode = 0;
    int m_bFullScreen = 0;
    QIcon m_hIcon;
    std::unique_ptr<CDeviceArrivalWatch> m_pDeviceWatch;
    // The picture's settings the user changed, kept in their own file beside config.xml.
    std::shared_ptr<CUserSettings> m_pUserSettings;
    // The thumbnails of the capture folder and the file commands on them, over m_fileList
    // and m_folderEdit; it goes before they do.
    std::unique_ptr<CMediaLibrary> m_pLibrary;
    // Runs the restart after a device arrival once the device has settled; a burst of
    // arrivals restarts once.
    QTimer m_deviceSettleTimer;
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
    CBannerWorker m_bannerWorker;
    // The banner shows the key guide, without the web engine, unless the worker gives a
    // remote page. Making the first web view starts the web engine, which blocks this thread
    // for a while: the banner browser is made only for a remote page, and only once the first
    // camera frame was painted or the start-up timer ran.
    CKeyGuide* m_pBannerGuide = nullptr;
    CWebView* m_pBanner = nullptr;
    QString m_strBannerAddress;
    QByteArray m_bannerContent;    // the banner page's checked bytes
    int m_bWebViewsAllowed = 0;
    int m_bBannerRefused = 0;
};
