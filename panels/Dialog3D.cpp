/*
 * Runs the 3D panel: picture commands and recording go through the engine, stereo commands
 * straight to the camera's own control object. IsCurrentCameraStereo attaches that object to the
 * selected camera, so it comes before the property calls, and SyncStereoMode then brings the video
 * placement and zoom buttons in line with the mode the camera reports. A recording passes through
 * m_bRecording and m_bFinishing until the session's RecordingFinished signal resets the panel.
 * Output mode, colour pair and offsets are kept in g_pSettings and sent again by EnableStereo.
 */
#include "Dialog3D.h"

#include "AppSettings.h"
#include "CameraMenu.h"
#include "CameraSettings.h"
#include "CaptureEngine.h"
#include "CaptureNotice.h"
#include "CaptureSession.h"
#include "CaptureSnapshot.h"
#include "CaptureStatusText.h"
#include "ControlLayout.h"
#include "ControlSkins.h"
#include "MainWindowLink.h"
#include "Menu.h"
#include "PictureCommands.h"
#include "PictureStateNotice.h"
#include "RecordClock.h"
#include "RecordingReport.h"
#include "Resource.h"
#include "SkinLibrary.h"
#include "StereoCameraComponent.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>

namespace {

const QString kSection = QStringLiteral("Dialog2D");

constexpr CControlSkin kSkins[] = {
    {CDialog3D::IDC_TAB, "TabDialogFrame", 0},
    {CDialog3D::IDC_PROPERTIES, "ButtonSetting", IDS_MODE},
    {CDialog3D::IDC_FULLSCREEN, "ButtonFull", IDS_FULLSCREEN},
    {CDialog3D::IDC_FORMAT, "ButtonPin", IDS_RESOLUTION},
    {CDialog3D::IDC_DEVICE, "ButtonDev", IDS_DEVICE},
    {CDialog3D::IDC_RECORD, "ButtonRecord", IDS_FREEZE},
    {CDialog3D::IDC_CAPTURE, "ButtonCapture", IDS_CAPTURE},
    {CDialog3D::IDC_ZOOMIN, "ButtonZoomin", IDS_ZOOMIN},
    {CDialog3D::IDC_ZOOMOUT, "ButtonZoomout", IDS_ZOOMOUT},
    {CDialog3D::IDC_ZOOMFULL, "ButtonZoomfull", IDS_ZOOMFULL},
    {CDialog3D::IDC_3DMODE, "Button3DMode", IDS_3DMODE},
    {CDialog3D::IDC_EYESWAP, "Button3DSwitch", IDS_EYESWAP},
    {CDialog3D::IDC_UP, "ButtonUp", 0},
    {CDialog3D::IDC_DOWN, "ButtonDown", 0},
    {CDialog3D::IDC_LEFT, "ButtonLeft", 0},
    {CDialog3D::IDC_RIGHT, "ButtonRight", 0},
    {CDialog3D::IDC_CENTRE, "ButtonCenter", 0},
};

// Example for a panel 800 wide: IDC_RECORD at 200 from the right covers 600 to 652, IDC_CAPTURE
// 672 to 724, and the zoom column starts at 756.
constexpr CControlPlace kLayout[] = {
    {CDialog3D::IDC_FULLSCREEN, 10, 33, 40, 25},
    {CDialog3D::IDC_DEVICE, 50, 33, 40, 25},
    {CDialog3D::IDC_PROPERTIES, 10, 59, 40, 25},
    {CDialog3D::IDC_FORMAT, 50, 59, 40, 25},
    {CDialog3D::IDC_3DMODE, 110, 34, 50, 25},
    {CDialog3D::IDC_EYESWAP, 110, 60, 50, 25},
    {CDialog3D::IDC_STATUS, 20, 10, 180, 20},
    {CDialog3D::IDC_LEFT, 179, 51, 14, 14},
    {CDialog3D::IDC_RIGHT, 211, 51, 14, 14},
    {CDialog3D::IDC_UP, 195, 35, 14, 14},
    {CDialog3D::IDC_DOWN, 195, 69, 14, 14},
    {CDialog3D::IDC_CENTRE, 194, 50, 17, 17},
    {CDialog3D::IDC_RECORD, 200, 34, 52, 52, true},
    {CDialog3D::IDC_CAPTURE, 128, 34, 52, 52, true},
    // Wide enough for «00 : 00 : 00» in the large panel font, right edge clear of the frame.
    {CDialog3D::IDC_RECORDCLOCK, 170, 10, 160, 20, true},
    {CDialog3D::IDC_ZOOMIN, 44, 33, 34, 16, true},
    {CDialog3D::IDC_ZOOMFULL, 44, 52, 34, 16, true},
    {CDialog3D::IDC_ZOOMOUT, 44, 71, 34, 16, true},
};

// The two recording lists below put together. OnRecordingFinished enables this list to undo
// EnableForRecording, so a button added to kRecordingOff must be here as well or it stays disabled
// after a recording.
constexpr int kButtons[] = {
    CDialog3D::IDC_FORMAT,   CDialog3D::IDC_DEVICE,   CDialog3D::IDC_FULLSCREEN, CDialog3D::IDC_3DMODE,
    CDialog3D::IDC_RECORD,   CDialog3D::IDC_CAPTURE,  CDialog3D::IDC_ZOOMIN,     CDialog3D::IDC_ZOOMFULL,
    CDialog3D::IDC_ZOOMOUT,  CDialog3D::IDC_EYESWAP,  CDialog3D::IDC_UP,         CDialog3D::IDC_LEFT,
    CDialog3D::IDC_RIGHT,    CDialog3D::IDC_DOWN,     CDialog3D::IDC_PROPERTIES, CDialog3D::IDC_CENTRE,
};

constexpr int kZoomButtons[] = {CDialog3D::IDC_ZOOMIN, CDialog3D::IDC_ZOOMFULL, CDialog3D::IDC_ZOOMOUT};

// Off while a recording runs: what would change the camera or its chain under the file.
constexpr int kRecordingOff[] = {
    CDialog3D::IDC_FORMAT,  CDialog3D::IDC_DEVICE,  CDialog3D::IDC_CAPTURE, CDialog3D::IDC_ZOOMIN,
    CDialog3D::IDC_ZOOMFULL, CDialog3D::IDC_ZOOMOUT, CDialog3D::IDC_3DMODE,
};
// On while a recording runs.
constexpr int kRecordingOn[] = {
    CDialog3D::IDC_PROPERTIES, CDialog3D::IDC_FULLSCREEN, CDialog3D::IDC_RECORD, CDialog3D::IDC_UP,
    CDialog3D::IDC_DOWN,       CDialog3D::IDC_LEFT,       CDialog3D::IDC_RIGHT,  CDialog3D::IDC_CENTRE,
    CDialog3D::IDC_EYESWAP,
};

// The 3D mode menu: each item's output mode and colour pair (-1: the pair stays).
struct COutputItem
{
    int nCommand;
    int nMode;
    int nColour;
};
// One table serves both ways: On3DModeMenu uses it to tick the current item, OnStereoOutput to
// carry out the chosen one.
constexpr COutputItem kOutputItems[] = {
    {ID_3D_RED_CYAN, kStereoModeAnaglyph, kStereoColourRedCyan},
    {ID_3D_RED_BLUE, kStereoModeAnaglyph, kStereoColourRedBlue},
    {ID_3D_RED_GREEN, kStereoModeAnaglyph, kStereoColourRedGreen},
    {ID_3D_GREEN_MAGENTA, kStereoModeAnaglyph, kStereoColourGreenMagenta},
    {ID_3D_YELLOW_BLUE, kStereoModeAnaglyph, kStereoColourYellowBlue},
    {ID_3D_POLARISED, kStereoModePolarised, -1},
};
// The menu opens this far above the 3D mode button.
constexpr int kModeMenuRise = 145;

// The offset buttons: the property each moves, the step, and the setting that keeps it.
struct COffsetButton
{
    int nCommand;
    EStereoProperty eProperty;
    int nStep;
    // A pointer to member, so that OnOffset can write offsetX or offsetY through the same line of
    // code.
    std::int32_t CAppSettings::*pSetting;
};
constexpr COffsetButton kOffsetButtons[] = {
    {CDialog3D::IDC_UP, STEREO_PROP_OFFSET_Y, +1, &CAppSettings::offsetY},
    {CDialog3D::IDC_DOWN, STEREO_PROP_OFFSET_Y, -1, &CAppSettings::offsetY},
    {CDialog3D::IDC_LEFT, STEREO_PROP_OFFSET_X, -1, &CAppSettings::offsetX},
    {CDialog3D::IDC_RIGHT, STEREO_PROP_OFFSET_X, +1, &CAppSettings::offsetX},
};

// A recording's base name gets this; the recording itself adds ".wmv".
constexpr const char* kRecordExtension = ".asf";

QWidget* MainWindowPicture()
{
    CMainWindowLink* pMainWindow = GetMainWindow();
    return pMainWindow ? pMainWindow->m_picture : nullptr;
}

int MainWindowPlacement()
{
    CMainWindowLink* pMainWindow = GetMainWindow();
    return pMainWindow ? pMainWindow->m_nPlacementMode : 0;
}

} // namespace

CDialog3D::CDialog3D()
    : CDialogBase(IDD_DIALOG3D)
{
}

CDialog3D::~CDialog3D() = default;

void CDialog3D::SetEngine(CCaptureEngine* pEngine)
{
    m_pEngine = pEngine;
    if (!pEngine)
        return;
    // This signal, not the StopRecording call, ends a recording for the panel: OnRecordingFinished
    // resets the buttons when it comes.
    connect(&pEngine->GetSession(), &CCaptureSession::RecordingFinished, this, &CDialog3D::OnRecordingFinished);
    connect(&pEngine->GetSession(), &CCaptureSession::FormatChanged, this, &CDialog3D::UpdateStatusText);
}

bool CDialog3D::OnInitDialog()
{
    CDialogBase::OnInitDialog();
    ApplyControlSkins(*this, kSkins, kSection);
    GetDlgItemAs<QLabel>(IDC_RECORDCLOCK)->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // OnSize skips the layout until this is set, so it is called once more by hand for the size
    // the panel has now.
    m_bLayoutReady = 1;
    OnSize(width(), height());
    // Ticks once a second whether or not a recording runs; OnTimer leaves the clock alone while
    // nothing records.
    m_nTimerId = SetTimer(kClockTimer, 1000);
    CreateStereoObjects();
    return true;
}

void CDialog3D::OnSize(int cx, int cy)
{
    CDialogBase::OnSize(cx, cy);
    if (!m_bLayoutReady)
        return;
    GetDlgItem(IDC_TAB)->setGeometry(rect());
    PlaceControls(*this, kLayout, width());
}

void CDialog3D::OnTimer(int nIdEvent)
{
    if (nIdEvent == kClockTimer && m_bRecording)
        UpdateRecordClock();
    CDialogBase::OnTimer(nIdEvent);
}

void CDialog3D::OnDestroy()
{
    CDialogBase::OnDestroy();
    // Must come before the release: EnableStereo works through the two stereo objects and would
    // return at once without them, leaving the camera's stereo processing as it was.
    EnableStereo(false);
    ReleaseStereoObjects();
    KillTimer(m_nTimerId);
}

bool CDialog3D::PreTranslateMessage(const QKeyEvent& key, int nCtrlId)
{
    // Shift with an arrow is the offsets' shortcut (res/KeyboardShortcuts), here as anywhere
    // in the main window; moving the eyes once is enough.
    if (key.modifiers() & Qt::ShiftModifier)
        return CDialogBase::PreTranslateMessage(key, nCtrlId);
    int nOffsetCommand = 0;
    switch (key.key()) {
    case Qt::Key_Down:
        nOffsetCommand = IDC_DOWN;
        break;
    case Qt::Key_Up:
        nOffsetCommand = IDC_UP;
        break;
    case Qt::Key_Left:
        nOffsetCommand = IDC_LEFT;
        break;
    case Qt::Key_Right:
        nOffsetCommand = IDC_RIGHT;
        break;
    default:
        break;
    }
    if (nOffsetCommand != 0) {
        OnCommand(nOffsetCommand);
        return false;   // the key goes on to move the focus as usual
    }
    return CDialogBase::PreTranslateMessage(key, nCtrlId);
}

bool CDialog3D::EnableControls(bool bEnable)
{
    for (const int nId : kButtons)
        GetDlgItem(nId)->setEnabled(bEnable);
    return true;
}

bool CDialog3D::EnableForRecording(bool bRecording)
{
    for (const int nId : kRecordingOff)
        GetDlgItem(nId)->setEnabled(!bRecording);
    for (const int nId : kRecordingOn)
        GetDlgItem(nId)->setEnabled(bRecording);
    return true;
}

bool CDialog3D::UpdateStatusText()
{
    SetDlgItemText(IDC_STATUS, CaptureStatusText(m_pEngine));
    return true;
}

bool CDialog3D::UpdateRecordClock()
{
    // Whole seconds since the start: started at 1000 and now 1075 gives 75. With m_bRecording at 0
    // the clock shows zero, so a final reading must be taken before the flag is cleared.
    const std::int64_t nElapsed = m_bRecording ? static_cast<std::int64_t>(std::time(nullptr)) - m_tRecordStart : 0;
    SetDlgItemText(IDC_RECORDCLOCK, FormatRecordClock(nElapsed));
    return true;
}

// ---- Commands --------------------------------------------------------------------------

void CDialog3D::RunCommand(EPictureCommand command)
{
    if (m_pEngine)
        RunPictureCommand(m_pEngine->GetPicture(), command);
}

void CDialog3D::OnCommand(int nId)
{
    // Both look the id up in their tables and return true once it is theirs, even if no stereo
    // camera is there to act on, so the switch below never sees those ids.
    if (OnStereoOutput(nId) || OnOffset(nId))
        return;
    switch (nId) {
    case IDC_ZOOMIN: RunCommand(EPictureCommand::ZoomIn); break;
    case IDC_ZOOMOUT: RunCommand(EPictureCommand::ZoomOut); break;
    case IDC_ZOOMFULL: RunCommand(EPictureCommand::ZoomReset); break;
    case IDC_CAPTURE: OnSnapshot(); break;
    case IDC_PROPERTIES: OnProperties(); break;
    case IDC_FORMAT: OnFormat(); break;
    case IDC_FULLSCREEN:
        if (CMainWindowLink* pMainWindow = GetMainWindow())
            pMainWindow->SetFullScreen(true);
        break;
    case IDC_DEVICE: OnCameraMenu(); break;
    case IDC_RECORD: OnRecord(); break;
    case IDC_3DMODE: On3DModeMenu(); break;
    case IDC_EYESWAP: OnEyeExchange(); break;
    case IDC_CENTRE: OnCentre(); break;
    default: CDialogBase::OnCommand(nId); break;
    }
}

void CDialog3D::OnSnapshot()
{
    if (m_pEngine)
        CaptureSnapshot(*m_pEngine, m_captureName);
}

void CDialog3D::OnProperties()
{
    if (m_pEngine)
        ShowCameraSettings(*m_pEngine, parentWidget());
}

void CDialog3D::OnFormat()
{
    if (!m_pEngine)
        return;
    // The status follows once the picture runs at the chosen format (FormatChanged).
    ChooseCameraFormat(*m_pEngine, parentWidget());
}

void CDialog3D::OnCameraMenu()
{
    if (!m_pEngine)
        return;
    CCameraMenuStyle menuStyle;
    // Offers the cameras the engine counts as stereo; the index is the engine's own.
    menuStyle.isListed = [this](int nIndex) { return IsStereoCamera(nIndex); };
    menuStyle.nTrackFlags = TPM_RETURNCMD;
    const int nChosen = TrackCameraMenu(*m_pEngine, *this, IDC_DEVICE, menuStyle);
    if (nChosen < 0)
        return;
    // Passes the placement held by the main window, which PlaceVideo updates; the 2D panel passes
    // -1 instead.
    const CStepResult result =
        m_pEngine->GetSession().SwitchCamera(nChosen, MainWindowPicture(), MainWindowPlacement());
    if (result.Failed())
        ReportCaptureFailure(QCoreApplication::translate("Talwick", "Camera not switched"), result);
}

void CDialog3D::OnRecord()
{
    // After a stop the file is still being finished; presses are ignored until OnRecordingFinished
    // clears m_bFinishing, so that no second recording starts over the first.
    if (!m_pEngine || !g_pSettings || m_bFinishing)
        return;
    if (m_bRecording)
        StopRecording();
    else
        StartRecording();
}

void CDialog3D::StartRecording()
{
    CCaptureSession& session = m_pEngine->GetSession();
    // The counter moves on here even when the start fails, so a later try gets another name.
    const std::string strPath = g_pSettings->folder + "/" + m_captureName.MakeCaptureName() + kRecordExtension;
    m_pEngine->SetVideoHidden(true);
    const CStepResult result =
        session.StartRecording(QString::fromStdString(strPath), MainWindowPicture(), MainWindowPlacement());
    // A failed result does not settle whether anything records: the failure is reported, and if
    // the session is recording all the same, the panel goes on as after a success.
    if (result.Failed()) {
        ReportCaptureFailure(QCoreApplication::translate("Talwick", "Recording in %1").arg(QString::fromStdString(g_pSettings->folder)), result);
        // The button and the clock stay as they were when nothing records.
        if (!session.IsRecording())
            return;
    }
    ReportNextRecordingEnd(session);
    EnableForRecording(true);
    SkinApplyToControl(GetDlgItem(IDC_RECORD), QStringLiteral("ButtonStop"), kSection);
    m_bRecording = 1;
    m_tRecordStart = static_cast<std::int64_t>(std::time(nullptr));
}

void CDialog3D::StopRecording()
{
    // The clock keeps the time recorded; the button waits for the file.
    UpdateRecordClock();
    m_bRecording = 0;
    // Set before the session is asked to stop: with m_bRecording already 0, OnRecordingFinished
    // would otherwise ignore a signal that came during the call.
    m_bFinishing = 1;
    GetDlgItem(IDC_RECORD)->setEnabled(false);
    m_pEngine->GetSession().StopRecording();
}

void CDialog3D::OnRecordingFinished()
{
    // With both flags at 0 this panel has no recording open and leaves its buttons alone.
    if (!m_bRecording && !m_bFinishing)
        return;
    // Still set when the recording ended without a press of the button; the clock then gets its
    // last reading here, as StopRecording does otherwise.
    if (m_bRecording)
        UpdateRecordClock();
    m_bRecording = 0;
    m_bFinishing = 0;
    EnableControls(true);
    SkinApplyToControl(GetDlgItem(IDC_RECORD), QStringLiteral("ButtonRecord"), kSection);
}

void CDialog3D::On3DModeMenu()
{
    CMenu menu;
    if (!menu.LoadMenu(IDR_MENU))
        return;
    CMenu* pPopup = menu.GetSubMenu(1);
    if (!pPopup)
        return;
    int nMode = 0;
    int nColour = 0;
    // SyncStereoMode returns the mode the camera reports and fills in the colour pair; -1 stands
    // for no stereo camera or an unreadable mode. As it also sets placement and zoom buttons,
    // opening the menu brings these up to date.
    const int nShownMode = IsCurrentCameraStereo() ? SyncStereoMode(&nMode, &nColour) : -1;
    for (const COutputItem& item : kOutputItems) {
        // The polarised row has -1 as its colour and matches by mode alone, while an anaglyph row
        // needs its colour pair to match too.
        if (item.nMode == nShownMode && (item.nColour < 0 || item.nColour == nColour))
            pPopup->CheckMenuItem(item.nCommand, true);
    }
    const QPoint buttonTopLeft = GetDlgItem(IDC_3DMODE)->mapToGlobal(QPoint(0, 0));
    // No return flag: the chosen item arrives as a command of this panel.
    SkinTrackPopupMenu(pPopup, QStringLiteral("PopupMenuDev"), 0, buttonTopLeft.x(),
                       buttonTopLeft.y() - kModeMenuRise, this);
}

bool CDialog3D::OnStereoOutput(int nCommand)
{
    for (const COutputItem& item : kOutputItems) {
        if (item.nCommand != nCommand)
            continue;
        if (!IsCurrentCameraStereo())
            return true;
        SetStereoProperty(STEREO_PROP_MODE, item.nMode);
        g_pSettings->m_nDefault3DMode = item.nMode;
        if (item.nColour >= 0) {
            SetStereoProperty(STEREO_PROP_COLOUR, item.nColour);
            g_pSettings->m_n3DColor = item.nColour;
        }
        // Reads the mode back from the camera and sets the video placement and zoom buttons to
        // suit it; the values themselves are not needed here.
        SyncStereoMode(nullptr, nullptr);
        return true;
    }
    return false;
}

void CDialog3D::OnEyeExchange()
{
    if (!IsCurrentCameraStereo())
        return;
    std::int32_t nSwapped = 0;
    GetStereoProperty(STEREO_PROP_SWAP_EYES, nSwapped);
    // The toggle starts from the camera's own state, not from m_bEyesSwapped, which might be out
    // of date: 0 read gives 1, anything else gives 0.
    m_bEyesSwapped = nSwapped == 0 ? 1 : 0;
    SetStereoProperty(STEREO_PROP_SWAP_EYES, m_bEyesSwapped);
}

bool CDialog3D::OnOffset(int nCommand)
{
    for (const COffsetButton& button : kOffsetButtons) {
        if (button.nCommand != nCommand)
            continue;
        if (!IsCurrentCameraStereo())
            return true;
        std::int32_t nOffset = 0;
        // An unreadable offset counts as 0, so the press gives +1 or -1.
        if (GetStereoProperty(button.eProperty, nOffset) < 0)
            nOffset = 0;
        // Starts from the camera's value and not from the setting: with 4 read, IDC_LEFT stores 3
        // in offsetX and sends 3 to the camera.
        g_pSettings->*button.pSetting = nOffset + button.nStep;
        SetStereoProperty(button.eProperty, g_pSettings->*button.pSetting);
        return true;
    }
    return false;
}

void CDialog3D::OnCentre()
{
    if (!IsCurrentCameraStereo())
        return;
    // The settings are zeroed too, or EnableStereo would bring the old offsets back.
    g_pSettings->offsetX = 0;
    g_pSettings->offsetY = 0;
    SetStereoProperty(STEREO_PROP_OFFSET_Y, 0);
    SetStereoProperty(STEREO_PROP_OFFSET_X, 0);
}

// ---- Stereo camera control -------------------------------------------------------------

void CDialog3D::CreateStereoObjects()
{
    m_pStereoLocator = CreateStereoDeviceLocator();
    m_pStereoControl = CreateStereoCameraControl();
    // The locator is of no use without the control, so both are dropped; IsCurrentCameraStereo
    // then returns false and no stereo property is set.
    if (!m_pStereoControl) {
        ReleaseStereoObjects();
        return;
    }
    if (g_pSettings->m_bShow3DModeButton == 0)
        GetDlgItem(IDC_3DMODE)->hide();
}

void CDialog3D::ReleaseStereoObjects()
{
    m_pStereoLocator.reset();
    m_pStereoControl.reset();
}

int CDialog3D::GetStereoProperty(std::uint32_t nPropertyId, std::int32_t& nValue)
{
    // Both property helpers return the control object's result, where a negative value means
    // failure; kStereoNotAttached stands for a missing object.
    if (!m_pStereoControl)
        return kStereoNotAttached;
    std::int32_t nFlags = 0;
    return m_pStereoControl->GetProperty(&kStereoPropertySet, 1, &nValue, &nFlags, &nPropertyId, 0);
}

int CDialog3D::SetStereoProperty(std::uint32_t nPropertyId, std::int32_t nValue)
{
    if (!m_pStereoControl)
        return kStereoNotAttached;
    return m_pStereoControl->SetProperty(&kStereoPropertySet, 1, nValue, 0, nPropertyId, 0, 0);
}

bool CDialog3D::IsStereoCamera(int nIndex)
{
    return nIndex >= 0 && m_pEngine && m_pEngine->IsStereoCamera(nIndex);
}

bool CDialog3D::IsCurrentCameraStereo()
{
    // More than a question: on success the control object is attached to the current camera, and
    // the property calls that follow act on that camera.
    if (!m_pEngine || !m_pStereoLocator || !m_pStereoControl)
        return false;
    QString strDisplayName;
    QString strFriendlyName;
    if (!m_pEngine->GetVideoDeviceName(m_pEngine->GetCurrentVideoDevice(), strDisplayName, strFriendlyName))
        return false;
    const QByteArray path = strDisplayName.toUtf8();
    std::unique_ptr<CStereoDevice> pDevice;
    if (m_pStereoLocator->FindDevice(path.constData(), static_cast<int>(path.size()), &pDevice, nullptr) < 0
        || m_pStereoControl->AttachDevice(pDevice.get()) < 0)
        return false;
    // Attaching is not enough; the camera must also report itself capable with a non-zero value.
    std::int32_t nCapable = 0;
    return GetStereoProperty(STEREO_PROP_CAPABLE, nCapable) >= 0 && nCapable != 0;
}

int CDialog3D::SyncStereoMode(int* pMode, int* pColour)
{
    // On failure -1 is returned before the output values, buttons or placement are touched.
    std::int32_t nMode = 0;
    if (GetStereoProperty(STEREO_PROP_MODE, nMode) < 0)
        return -1;
    std::int32_t nColour = 0;
    GetStereoProperty(STEREO_PROP_COLOUR, nColour);
    if (pColour)
        *pColour = nColour;
    if (pMode)
        *pMode = nMode;

    // Polarised output uses placement 2 with zoom off, anaglyph placement 0 with zoom on; any
    // other mode leaves both as they are.
    if (nMode == kStereoModePolarised) {
        EnableZoomButtons(false);
        PlaceVideo(2);
    } else if (nMode == kStereoModeAnaglyph) {
        EnableZoomButtons(true);
        PlaceVideo(0);
    }
    return nMode;
}

bool CDialog3D::EnableStereo(bool bOn)
{
    if (!IsCurrentCameraStereo())
        return false;
    if (SetStereoProperty(STEREO_PROP_ENABLE, bOn ? 1 : 0) < 0)
        return false;
    // The saved choices are sent after stereo was enabled and before the sync, which reads the
    // mode back.
    if (bOn) {
        SetStereoProperty(STEREO_PROP_MODE, g_pSettings->m_nDefault3DMode);
        SetStereoProperty(STEREO_PROP_COLOUR, g_pSettings->m_n3DColor);
        SetStereoProperty(STEREO_PROP_OFFSET_X, g_pSettings->offsetX);
        SetStereoProperty(STEREO_PROP_OFFSET_Y, g_pSettings->offsetY);
    }
    SyncStereoMode(nullptr, nullptr);
    return true;
}

void CDialog3D::EnableZoomButtons(bool bEnable)
{
    for (const int nId : kZoomButtons)
        GetDlgItem(nId)->setEnabled(bEnable);
}

void CDialog3D::PlaceVideo(int nPlacementMode)
{
    CMainWindowLink* pMainWindow = GetMainWindow();
    if (!pMainWindow)
        return;
    // Stored even without an engine, because MainWindowPlacement hands it to later recordings and
    // camera switches.
    pMainWindow->m_nPlacementMode = nPlacementMode;
    if (m_pEngine)
        m_pEngine->PlaceVideoWindow(pMainWindow->m_picture, nPlacementMode);
}
