#include "Dialog3D.h"

#include "AppSettings.h"
#include "CaptureEngine.h"
#include "CaptureStatusText.h"
#include "ControlLayout.h"
#include "ControlSkins.h"
#include "MainWindowLink.h"
#include "RecordClock.h"
#include "Resource.h"
#include "StereoCameraComponent.h"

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

constexpr int kButtons[] = {
    CDialog3D::IDC_FORMAT,   CDialog3D::IDC_DEVICE,   CDialog3D::IDC_FULLSCREEN, CDialog3D::IDC_3DMODE,
    CDialog3D::IDC_RECORD,   CDialog3D::IDC_CAPTURE,  CDialog3D::IDC_ZOOMIN,     CDialog3D::IDC_ZOOMFULL,
    CDialog3D::IDC_ZOOMOUT,  CDialog3D::IDC_EYESWAP,  CDialog3D::IDC_UP,         CDialog3D::IDC_LEFT,
    CDialog3D::IDC_RIGHT,    CDialog3D::IDC_DOWN,     CDialog3D::IDC_PROPERTIES, CDialog3D::IDC_CENTRE,
};

constexpr int kZoomButtons[] = {CDialog3D::IDC_ZOOMIN, CDialog3D::IDC_ZOOMFULL, CDialog3D::IDC_ZOOMOUT};

} // namespace

CDialog3D::CDialog3D()
    : CDialogBase(IDD_DIALOG3D)
{
}

CDialog3D::~CDialog3D() = default;

bool CDialog3D::OnInitDialog()
{
    CDialogBase::OnInitDialog();
    ApplyControlSkins(*this, kSkins, kSection);
    GetDlgItemAs<QLabel>(IDC_RECORDCLOCK)->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_bLayoutReady = 1;
    OnSize(width(), height());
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
    EnableStereo(false);
    ReleaseStereoObjects();
    KillTimer(m_nTimerId);
}

bool CDialog3D::PreTranslateMessage(const QKeyEvent& key, int nCtrlId)
{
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

bool CDialog3D::UpdateStatusText()
{
    SetDlgItemText(IDC_STATUS, CaptureStatusText(m_pEngine));
    return true;
}

bool CDialog3D::UpdateRecordClock()
{
    const std::int64_t nElapsed = m_bRecording ? static_cast<std::int64_t>(std::time(nullptr)) - m_tRecordStart : 0;
    SetDlgItemText(IDC_RECORDCLOCK, FormatRecordClock(nElapsed));
    return true;
}

// ---- Stereo camera control -------------------------------------------------------------

void CDialog3D::CreateStereoObjects()
{
    m_pStereoLocator = CreateStereoDeviceLocator();
    m_pStereoControl = CreateStereoCameraControl();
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
    if (nIndex < 0 || !m_pStereoLocator || !m_pEngine)
        return false;
    QString strDisplayName;
    QString strFriendlyName;
    m_pEngine->GetVideoDeviceName(nIndex, strDisplayName, strFriendlyName);
    const QByteArray path = strDisplayName.toUtf8();
    std::unique_ptr<CStereoDevice> pDevice;
    if (m_pStereoLocator->FindDevice(path.constData(), static_cast<int>(path.size()), &pDevice, nullptr) < 0
        || !m_pStereoControl)
        return false;
    m_pStereoControl->AttachDevice(pDevice.get());
    pDevice.reset();
    std::int32_t nCapable = 0;
    return GetStereoProperty(STEREO_PROP_CAPABLE, nCapable) >= 0 && nCapable != 0;
}

bool CDialog3D::IsCurrentCameraStereo()
{
    return m_pEngine && IsStereoCamera(m_pEngine->GetCurrentVideoDevice());
}

int CDialog3D::SyncStereoMode(int* pMode, int* pColour)
{
    std::int32_t nMode = 0;
    if (GetStereoProperty(STEREO_PROP_MODE, nMode) < 0)
        return -1;
    std::int32_t nColour = 0;
    GetStereoProperty(STEREO_PROP_COLOUR, nColour);
    if (pColour)
        *pColour = nColour;
    if (pMode)
        *pMode = nMode;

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
    pMainWindow->m_nPlacementMode = nPlacementMode;
    if (m_pEngine)
        m_pEngine->PlaceVideoWindow(pMainWindow->m_picture, nPlacementMode);
}
