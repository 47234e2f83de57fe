#include "Dialog2D.h"

#include "CaptureStatusText.h"
#include "ControlLayout.h"
#include "ControlSkins.h"
#include "Resource.h"

namespace {

const QString kSection = QStringLiteral("Dialog2D");

constexpr CControlSkin kSkins[] = {
    {CDialog2D::IDC_TAB, "TabDialogFrame", 0},
    {CDialog2D::IDC_PROPERTIES, "ButtonSetting", IDS_MODE},
    {CDialog2D::IDC_CONTRAST, "ButtonSetting", IDS_MODE},
    {CDialog2D::IDC_FULLSCREEN, "ButtonFull", IDS_FULLSCREEN},
    {CDialog2D::IDC_FORMAT, "ButtonPin", IDS_RESOLUTION},
    {CDialog2D::IDC_INVERT, "ButtonPin", IDS_RESOLUTION},
    {CDialog2D::IDC_DEVICE, "ButtonDev", IDS_DEVICE},
    {CDialog2D::IDC_FREEZE, "ButtonRecord", IDS_FREEZE},
    {CDialog2D::IDC_CAPTURE, "ButtonCapture", IDS_CAPTURE},
    {CDialog2D::IDC_ZOOMIN, "ButtonZoomin", IDS_ZOOMIN},
    {CDialog2D::IDC_ZOOMOUT, "ButtonZoomout", IDS_ZOOMOUT},
    {CDialog2D::IDC_ZOOMFULL, "ButtonZoomfull", IDS_ZOOMFULL},
};

constexpr CControlPlace kLayout[] = {
    {CDialog2D::IDC_FULLSCREEN, 10, 33, 50, 50},
    {CDialog2D::IDC_DEVICE, 90, 33, 50, 50},
    {CDialog2D::IDC_CONTRAST, 170, 33, 50, 50},
    {CDialog2D::IDC_ZOOMIN, 250, 33, 50, 50},
    {CDialog2D::IDC_ZOOMOUT, 330, 33, 50, 50},
    {CDialog2D::IDC_FREEZE, 61, 33, 52, 52, true},
    {CDialog2D::IDC_CAPTURE, 125, 33, 52, 52, true},
    {CDialog2D::IDC_STATUS, 20, 10, 180, 20},
    {CDialog2D::IDC_ZOOMLABEL, 45, 10, 37, 20, true},
};

// In the order the panel switches them.
constexpr int kCameraControls[] = {
    CDialog2D::IDC_FORMAT, CDialog2D::IDC_PROPERTIES, CDialog2D::IDC_DEVICE,  CDialog2D::IDC_FULLSCREEN,
    CDialog2D::IDC_FREEZE, CDialog2D::IDC_CAPTURE,    CDialog2D::IDC_ZOOMIN,  CDialog2D::IDC_ZOOMFULL,
    CDialog2D::IDC_ZOOMOUT, CDialog2D::IDC_CONTRAST,
};

} // namespace

CDialog2D::CDialog2D()
    : CDialogBase(IDD_DIALOG2D)
{
}

bool CDialog2D::OnInitDialog()
{
    CDialogBase::OnInitDialog();
    GetDlgItem(IDC_INVERT)->setEnabled(false);
    ApplyControlSkins(*this, kSkins, kSection);
    m_bLayoutReady = 1;
    OnSize(width(), height());
    return true;
}

void CDialog2D::OnSize(int cx, int cy)
{
    CDialogBase::OnSize(cx, cy);
    if (!m_bLayoutReady)
        return;
    GetDlgItem(IDC_TAB)->setGeometry(rect());
    PlaceControls(*this, kLayout, width());
}

bool CDialog2D::EnableControls(bool bEnable)
{
    for (const int nId : kCameraControls)
        GetDlgItem(nId)->setEnabled(bEnable);
    return true;
}

bool CDialog2D::UpdateStatusText()
{
    SetDlgItemText(IDC_STATUS, CaptureStatusText(m_pEngine));
    return true;
}
