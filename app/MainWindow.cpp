#include "MainWindow.h"

#include "AboutDlg.h"
#include "AppSettings.h"
#include "BannerView.h"
#include "CameraSettings.h"
#include "CaptureFolderRecovery.h"
#include "DeviceArrivalWatch.h"
#include "FullScreenBar.h"
#include "FullScreenWindow.h"
#include "GraphEvents.h"
#include "MainWindowControls.h"
#include "MediaLibrary.h"
#include "Menu.h"
#include "MenuTemplate.h"
#include "WindowMenu.h"
#include "NoticeLabel.h"
#include "PanelShortcuts.h"
#include "PictureKeys.h"
#include "PictureStateNotice.h"
#include "ReadAloud.h"
#include "ReadingTextView.h"
#include "Resource.h"
#include "ResourceIcon.h"
#include "ResourceTables.h"
#include "SkinLibrary.h"
#include "UserNotice.h"
#include "UserSettings.h"
#include "VideoWindow.h"

#include <QApplication>
#include <QCoreApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMoveEvent>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

Q_LOGGING_CATEGORY(lcSettings, "talwick.settings")

// The size the window opens with: the client area the layout's numbers are made for.
constexpr int kInitialWidth = 1084;
constexpr int kInitialHeight = 651;
constexpr int kModeButtonSide = 51;
// The folder box is tall enough for its text in the readable size; the list starts below it.
constexpr int kFolderBoxHeight = 34;
constexpr int kFileListTop = 15 + kFolderBoxHeight + 4;
constexpr int kStartupTimerPeriod = 500;
// The start-up timer lets the first preview settle this long before it goes on.
constexpr int kStartupWait = 100;
// The full-screen bar, near the bottom of the screen: its six buttons, then Read Aloud.
constexpr int kFullBarWidth = 560;
constexpr int kFullBarHeight = 60;

const QString kMenuSkin = QStringLiteral("PopupMenuDev");

// Keys on the media list and the commands they run.
struct CListKey
{
    int nKey;
    bool bCtrl;
    int nCommand;
};

constexpr CListKey kListKeys[] = {
    {Qt::Key_Delete, false, ID_FILE_DELETE},
    {Qt::Key_F5, false, ID_FILE_REFRESH},
    {Qt::Key_C, true, ID_FILE_COPY},
    {Qt::Key_X, true, ID_FILE_CUT},
    {Qt::Key_A, true, ID_FILE_SELECTALL},
    {Qt::Key_Return, false, ID_FILE_OPEN},
    {Qt::Key_Enter, false, ID_FILE_OPEN},
};

constexpr int kModeKeys[] = {Qt::Key_1, Qt::Key_2, Qt::Key_3};

bool IsEnter(int nKey)
{
    return nKey == Qt::Key_Return || nKey == Qt::Key_Enter;
}

} // namespace

CMainWindow::CMainWindow()
    : CDialogBase(IDD_MAIN_WINDOW)
    , m_hIcon(LoadIcon(IDR_MAINFRAME))
{
}

CMainWindow::~CMainWindow()
{
    DestroyWindow();
}

bool CMainWindow::OnInitDialog()
{
    CDialogBase::OnInitDialog();
    BindControls();
    // There is no About item to add to a system menu: the string table has no entry 101, and
    // Linux window managers show no application system menu anyway (F1 and the window's own
    // menu open the About box).
    setWindowIcon(m_hIcon);

    g_pSettings = new CAppSettings();
    g_pSettings->LoadSettings();
    // Before the first camera starts: its first picture is already as the user left it.
    m_pUserSettings = std::make_shared<CUserSettings>();
    m_engine.SetUserSettings(m_pUserSettings);
    m_pBanner->Start(this);

    CreatePanels();
    m_pReader = std::make_unique<CReadAloud>(m_engine);
    m_pReader->SetUserSettings(m_pUserSettings);
    m_pReadAloud = m_pReader.get();
    connect(m_pReader.get(), &CReadAloud::TextViewToggled, this, &CMainWindow::ToggleTextView);
    ApplySkins();
    SetUpModeTab();
    m_bLayoutReady = 1;

    // Sets the list up for its 70 x 52 thumbnails on a 78 x 57 grid.
    m_pLibrary = std::make_unique<CMediaLibrary>(m_fileList, m_folderEdit, this);
    m_fileList->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_fileList, &QListWidget::customContextMenuRequested, this, &CMainWindow::OnListContextMenu);
    connect(m_fileList, &QListWidget::itemDoubleClicked, this, [this] { OnCommand(ID_FILE_OPEN); });

    RegisterDeviceArrival();

    setMinimumSize(kMinimumWidth, kMinimumHeight);
    resize(kInitialWidth, kInitialHeight);
    if (const QScreen* pScreen = screen())
        move(pScreen->availableGeometry().center() - rect().center());
    Layout();

    m_folderEdit->setText(QString::fromStdString(g_pSettings->folder));
    m_modes.SelectMode(0);
    if (CVideoWindow* pVideo = m_engine.GetVideoWindow())
        // Queued: a browser is not made while the picture paints.
        connect(pVideo, &CVideoWindow::FramePainted, this, &CMainWindow::StartDeferredWork,
                Qt::ConnectionType(Qt::QueuedConnection | Qt::SingleShotConnection));
    m_nTimerId = SetTimer(kStartupTimer, kStartupTimerPeriod);
    return true;
}

void CMainWindow::StartDeferredWork()
{
    if (m_bWebViewsAllowed || !IsCreated())
        return;
    m_bWebViewsAllowed = 1;
    // The recognition engine takes a core for a third of a second as it loads.
    m_pReader->PrepareReading();
    m_pBanner->AllowWebViews();
}

void CMainWindow::BindControls()
{
    m_picture = GetDlgItem(IDC_PICTURE);
    new CNoticeLabel(m_picture);  // failures and state changes, over the picture
    m_videoTab = GetDlgItemAs<QTabWidget>(IDC_VIDEOTAB);
    m_fileList = GetDlgItemAs<QListWidget>(IDC_FILELIST);
    m_folderEdit = GetDlgItemAs<QLineEdit>(IDC_FOLDER);
    m_browseButton = GetDlgItemAs<QPushButton>(IDC_BROWSE);
    m_mode2DButton = GetDlgItemAs<QPushButton>(IDC_MODE2D);
    m_mode3DButton = GetDlgItemAs<QPushButton>(IDC_MODE3D);
    m_modeWebButton = GetDlgItemAs<QPushButton>(IDC_MODEWEB);
    m_modeTab = GetDlgItemAs<QTabWidget>(IDC_MODETAB);
    m_bannerBrowser = GetDlgItem(IDC_BANNER);
    m_pBanner = std::make_unique<CBannerView>(m_bannerBrowser);
}

void CMainWindow::CreatePanels()
{
    m_p2DPanel = std::make_unique<CDialog2D>();
    m_p2DPanel->Create(this);
    m_p2DPanel->SetEngine(&m_engine);
    m_p3DPanel = std::make_unique<CDialog3D>();
    m_p3DPanel->Create(this);
    m_p3DPanel->SetEngine(&m_engine);
    // Without a page it shows the key guide and starts no web engine.
    m_pWebPanel = std::make_unique<CDialogWeb>();
    m_pWebPanel->Create(this);
    m_pWebPanel->hide();
}

void CMainWindow::ApplySkins()
{
    SkinApplyToDialog(this, QStringLiteral("DialogEx"));
    SkinApplyToControl(m_fileList, QStringLiteral("ListViewFile"), QStringLiteral("Dialog"));
    const std::pair<QPushButton*, const char*> modeButtons[] = {
        {m_mode2DButton, "Button2D"}, {m_mode3DButton, "Button3D"}, {m_modeWebButton, "ButtonHelp"}};
    for (const auto& [pButton, pszSkin] : modeButtons) {
        SkinApplyToControl(pButton, QString::fromLatin1(pszSkin), QStringLiteral("DialogEx"));
        pButton->resize(kModeButtonSide, kModeButtonSide);
    }
    SkinApplyToControl(m_videoTab, QStringLiteral("TabVideo"), QStringLiteral("DialogEx"));
    SkinApplyToControl(m_browseButton, QStringLiteral("ButtonBrowse"), QStringLiteral("Dialog2D"));
}

void CMainWindow::SetUpModeTab()
{
    // The 3D and web buttons are the visible way into their modes; the mode switch leaves
    // them shown and only greys the active one.
    m_mode3DButton->show();
    m_modeWebButton->show();

    // The 2D button is hidden by every mode switch, so the small tab that 3D mode shows holds
    // the way back: a 2D button that sends the 2D command. The tab control is its frame and
    // holds it without a page: the tab of a page would reach screen readers as focused
    // while its tab bar stays hidden.
    auto* pLayout = new QVBoxLayout(m_modeTab);
    pLayout->setContentsMargins(0, 0, 0, 0);
    auto* pBack = new QPushButton(m_modeTab);
    pBack->setFixedSize(kModeButtonSide, kModeButtonSide);
    SkinApplyToControl(pBack, QStringLiteral("Button2D"), QStringLiteral("DialogEx"));
    SkinSetControlText(pBack, QCoreApplication::translate("Talwick", "2D Mode"));
    pLayout->addWidget(pBack, 0, Qt::AlignCenter);
    connect(pBack, &QPushButton::clicked, this, [this] { OnCommand(IDC_MODE2D); });
    // Framed like the picture.
    SkinApplyToControl(m_modeTab, QStringLiteral("TabVideo"), QStringLiteral("DialogEx"));
    m_modes.SetWindows({m_mode2DButton, m_mode3DButton, m_modeWebButton, m_folderEdit, m_browseButton, m_modeTab,
                        m_fileList, m_p2DPanel.get(), m_p3DPanel.get(), [this] { return m_pWebPanel.get(); }});
}

void CMainWindow::RegisterDeviceArrival()
{
    m_pDeviceWatch = std::make_unique<CDeviceArrivalWatch>([this](unsigned nEventType) { m_modes.OnDeviceChange(nEventType); });
}

void CMainWindow::OnSize(int cx, int cy)
{
    CDialogBase::OnSize(cx, cy);
    if (m_bLayoutReady)
        Layout();
}

void CMainWindow::Layout()
{
    const int W = width();
    const int H = height();
    m_fileList->setGeometry(W - 205, kFileListTop, 200, H - 100 - kFileListTop);
    m_folderEdit->setGeometry(W - 205, 15, 174, kFolderBoxHeight);
    m_browseButton->setGeometry(W - 29, 15, 21, 19);
    m_videoTab->setGeometry(80, 15, W - 295, H - 115);
    if (m_pWebPanel)
        m_pWebPanel->setGeometry(80, 15, W - 75, H - 15);
    m_picture->setGeometry(90, 25, W - 315, H - 135);
    m_engine.PlaceVideoWindow(VideoHost(), m_nPlacementMode);
    // The panels reach 10 pixels below the client area.
    m_p2DPanel->setGeometry(80, H - 90, W - 295, 100);
    m_p3DPanel->setGeometry(80, H - 90, W - 295, 100);
    m_bannerBrowser->setGeometry(W - 205, H - 90, 200, 90);
}

void CMainWindow::moveEvent(QMoveEvent* pEvent)
{
    CDialogBase::moveEvent(pEvent);
    // Native-size video must stay on an odd screen column wherever the window goes.
    if (IsCreated() && m_bLayoutReady && m_nPlacementMode == 2)
        m_engine.PlaceVideoWindow(VideoHost(), 2);
}

QWidget* CMainWindow::VideoHost() const
{
    // A layout or a restarted preview during full screen must not pull the video out from
    // under the full window.
    if (m_bFullScreen && m_pFullWindow)
        return m_pFullWindow;
    return m_picture;
}

void CMainWindow::OnTimer(int nIdEvent)
{
    // Stopped first: a busy UI thread can have a second tick waiting, which must not list
    // the folder and open the page again.
    if (nIdEvent == kStartupTimer && KillTimer(m_nTimerId))
        QTimer::singleShot(kStartupWait, this, &CMainWindow::OnStartupWaitOver);
    CDialogBase::OnTimer(nIdEvent);
}

void CMainWindow::OnStartupWaitOver()
{
    // The window may have been closed during the wait.
    if (!m_pLibrary)
        return;
    ListCaptureFolder(g_pSettings->folder);
    CCaptureFolderRecovery::Start(this, QString::fromStdString(g_pSettings->folder), [this] { OnCommand(ID_FILE_REFRESH); });
    // The settings loaded before there was a window to tell of a file kept aside.
    if (const std::string notice = g_pSettings->TakeLoadNotice(); !notice.empty())
        ReportFailure(lcSettings(), QString::fromStdString(notice));
    if (const QString strNotice = m_pUserSettings->TakeLoadNotice(); !strNotice.isEmpty())
        ReportFailure(lcSettings(), strNotice);
    StartDeferredWork();
    if (!g_pSettings->web.empty())
        m_pWebPanel->OpenPage(QString::fromStdString(g_pSettings->web));
}

void CMainWindow::ListCaptureFolder(const std::string& folder)
{
    if (m_pLibrary)
        m_pLibrary->ListCaptureFolder(folder);
}

void CMainWindow::AddCapturedFile(const std::string& path)
{
    if (m_pLibrary)
        m_pLibrary->AddCapturedFile(path);
}

bool CMainWindow::SetFullScreen(bool bOn)
{
    if (!bOn) {
        m_bFullScreen = 0;
        m_engine.PlaceVideoWindow(m_picture, m_nPlacementMode);
        // The keys come back here, as they would when the active window closes.
        activateWindow();
        return true;
    }
    // Already on (a shortcut reached this window), or the pair is still closing: a second
    // pair would leave the first one over the screen with nothing to close it.
    if (m_pFullWindow || m_pFullBar) {
        if (m_bFullScreen && m_pFullBar)
            m_pFullBar->activateWindow();
        return true;
    }
    m_bFullScreen = 1;
    // Both windows are top-level windows of their own that belong to this one: while this
    // window runs modally, other windows get no input.
    m_pFullWindow = new CFullScreenWindow;
    m_pFullWindow->Create(this);

    // The outer rectangle reaches past the screen by this window's frame widths, so that a
    // window framed like this one has its client area exactly on the screen. The full window
    // has no frame of its own, so its client area is given that rectangle less the frames:
    // the screen.
    const QRect frame = frameGeometry();
    const QRect client = geometry();
    const QSize screenSize = screen()->size();
    const int nRightFrame = frame.x() + frame.width() - (client.x() + client.width());
    const int nBottomFrame = frame.y() + frame.height() - (client.y() + client.height());
    m_pFullWindow->ShowOverScreen(screenSize, m_engine, m_nPlacementMode);

    m_pFullBar = new CFullScreenBar;
    m_pFullBar->Create(this);
    m_pFullBar->setWindowFlag(Qt::WindowStaysOnTopHint);
    m_pFullBar->show();
    m_pFullBar->setGeometry((screenSize.width() + nRightFrame) * 3 / 9, screenSize.height() + nBottomFrame - 100,
                            kFullBarWidth, kFullBarHeight);
    m_pFullBar->show();
    // The bar takes the keys (Escape leaves), as a window shown by the user's command does.
    m_pFullBar->activateWindow();
    m_pFullBar->SetEngine(&m_engine);
    return true;
}

void CMainWindow::OnCommand(int nId)
{
    switch (nId) {
    case IDC_MODE2D:
    case IDC_MODE3D:
    case IDC_MODEWEB:
        m_modes.SelectMode(nId - IDC_MODE2D);
        break;
    case IDC_STOPVIDEO:
        m_engine.ReleasePipeline();
        break;
    case IDM_ABOUTBOX:
        ShowAboutBox();
        break;
    case IDM_READINGLINE:
        SwitchReadingLineAndTell(m_engine);
        break;
    case IDM_READINGSTRIP:
        SwitchReadingStripAndTell(m_engine);
        break;
    case IDM_TURN:
        TurnAndTell(m_engine);
        break;
    case IDM_MIRROR:
        MirrorAndTell(m_engine);
        break;
    case IDM_CAMERASETTINGS:
        ShowCameraSettings(m_engine, this);
        break;
    case IDM_READALOUD:
        if (m_pReadAloud)
            m_pReadAloud->ReadOrPause();
        break;
    case IDM_TEXTVIEW:
        ToggleTextView();
        break;
    case IDM_VOICING:
        if (m_pReadAloud)
            m_pReadAloud->SetVoicing(!m_pReadAloud->IsVoicing());
        break;
    case IDM_SAVETEXT:
        if (m_pReadAloud)
            m_pReadAloud->SetSavingText(!m_pReadAloud->IsSavingText());
        break;
    case ID_FILE_OPEN:
    case ID_FILE_PROPERTIES:
    case ID_FILE_REFRESH:
    case ID_FILE_SELECTALL:
    case ID_FILE_INVERSE:
    case ID_FILE_COPY:
    case ID_FILE_DELETE:
    case ID_FILE_CUT:
    case IDC_BROWSE:
        if (m_pLibrary)
            m_pLibrary->OnCommand(nId);
        break;
    default:
        if (nId >= IDM_COLOURPAIR && nId < IDM_COLOURPAIR + static_cast<int>(ColourPairs().size()))
            ChooseColourPairAndTell(m_engine, static_cast<std::size_t>(nId - IDM_COLOURPAIR));
        else
            CDialogBase::OnCommand(nId);
        break;
    }
}

bool CMainWindow::PreTranslateMessage(const QKeyEvent& key, int nCtrlId)
{
    const int nKey = key.key();
    const bool bCtrl = key.modifiers() & Qt::ControlModifier;
    if (nCtrlId == IDC_FILELIST) {
        for (const CListKey& listKey : kListKeys) {
            if (listKey.nKey == nKey && (!listKey.bCtrl || bCtrl)) {
                OnCommand(listKey.nCommand);
                return true;
            }
        }
    }
    // The window never closes by Escape or Enter; Escape stops reading aloud.
    if (nKey == Qt::Key_Escape && key.modifiers() == Qt::NoModifier && m_pReadAloud)
        m_pReadAloud->Stop();
    if (nKey == Qt::Key_Escape || IsEnter(nKey))
        return true;
    // The keys of a dialog open over the window (the About box) are that dialog's.
    if (QWidget* pModal = QApplication::activeModalWidget(); pModal && pModal != this)
        return CDialogBase::PreTranslateMessage(key, nCtrlId);
    if (bCtrl) {
        for (int nMode = 0; nMode < 3; ++nMode) {
            if (nKey == kModeKeys[nMode]) {
                OnCommand(IDC_MODE2D + nMode);
                return true;
            }
        }
    }
    if (nKey == Qt::Key_F1 && key.modifiers() == Qt::NoModifier) {
        // After the key has been handled: the About box runs its own modal loop.
        PostCommand(IDM_ABOUTBOX);
        return true;
    }
    // The magnified picture moves in 2D, the page is read aloud in 2D and 3D; a text box keeps
    // its own keys.
    const QWidget* pFocus = QApplication::focusWidget();
    const bool bTextBox = pFocus && pFocus->testAttribute(Qt::WA_InputMethodEnabled);
    if (m_modes.GetMode() == 0 && !bTextBox && HandlePictureKey(m_engine, key, nCtrlId != IDC_FILELIST))
        return true;
    if (m_modes.GetMode() != 2 && !bTextBox && m_pReadAloud && m_pReadAloud->HandleKey(key))
        return true;
    return ForwardPanelShortcut(key, {m_p2DPanel.get(), m_p3DPanel.get()})
        || CDialogBase::PreTranslateMessage(key, nCtrlId);
}

void CMainWindow::OnListContextMenu(const QPoint& position)
{
    CMenu menu;
    if (!menu.LoadMenu(IDR_MENU))
        return;
    const bool bSelection = m_pLibrary->HasSelection();
    const QPoint screenPosition = m_fileList->viewport()->mapToGlobal(position);
    SkinTrackPopupMenu(menu.GetSubMenu(bSelection ? 2 : 3), kMenuSkin, TPM_RIGHTBUTTON, screenPosition.x(),
                       screenPosition.y(), this);
    menu.DestroyMenu();
}

void CMainWindow::contextMenuEvent(QContextMenuEvent* pEvent)
{
    CMenu menu;
    BuildWindowMenu(menu, {m_modes.GetMode(), m_engine, m_pReadAloud, m_pTextView && m_pTextView->isVisible()});
    SkinTrackPopupMenu(&menu, kMenuSkin, TPM_RIGHTBUTTON, pEvent->globalPos().x(), pEvent->globalPos().y(), this);
    menu.DestroyMenu();
}

void CMainWindow::ToggleTextView()
{
    if (!m_pTextView) {
        // A window of the main window's: one beside it would be blocked by its modal run.
        m_pTextView = new CReadingTextView(*m_pReadAloud, m_engine, this);
        m_pTextView->setAttribute(Qt::WA_DeleteOnClose);
    }
    if (m_pTextView->isVisible()) {
        m_pTextView->close();
        return;
    }
    // Over the picture, as large as the window: it is read instead of the picture.
    m_pTextView->setGeometry(geometry());
    m_pTextView->show();
    m_pTextView->raise();
    m_pTextView->activateWindow();
}

void CMainWindow::ShowAboutBox()
{
    CAboutDlg about(this);
    about.DoModal();
}

bool CMainWindow::event(QEvent* pEvent)
{
    if (pEvent->type() == GraphNotifyMessage) {
        m_modes.OnGraphNotify();
        return true;
    }
    if (pEvent->type() == DeviceLostMessage) {
        m_modes.OnDeviceLost();
        return true;
    }
    return CDialogBase::event(pEvent);
}

void CMainWindow::OnDestroy()
{
    CDialogBase::OnDestroy();
    // Saved before anything below that may take a while: a logout does not wait for us.
    if (g_pSettings && !g_pSettings->SaveSettings())
        ReportFailure(lcSettings(), QString::fromStdString(g_pSettings->GetSaveFailure()));
    // The worker's navigations need the banner browser, which goes with the window; the
    // worker ends on its own.
    m_pBanner->Stop();
    // Full screen ends with the window: its bar works on this window's engine.
    if (m_pFullBar)
        m_pFullBar->DestroyWindow();
    if (m_pFullWindow)
        m_pFullWindow->DestroyWindow();
    m_modes.Stop();
    m_pDeviceWatch.reset();
    delete m_pTextView;
    m_pReadAloud = nullptr;
    m_pReader.reset();
    m_engine.Stop();
    m_engine.ReleasePipeline();
    // What the user changed last is written now, not a moment later.
    m_engine.SetUserSettings(nullptr);
    if (m_pUserSettings)
        m_pUserSettings->Save();
    m_pUserSettings.reset();
    m_p2DPanel->DestroyWindow();
    m_p2DPanel.reset();
    m_p3DPanel->DestroyWindow();
    m_p3DPanel.reset();
    if (m_pWebPanel) {
        m_pWebPanel->DestroyWindow();
        m_pWebPanel.reset();
    }
    // Thumbnails still being drawn are dropped; nothing waits for their worker.
    m_pLibrary.reset();
    delete g_pSettings;
    g_pSettings = nullptr;
}
