/*
 * Runs the 2D panel: button commands arrive in OnCommand and go to the picture model, the capture
 * session or the shared camera helpers. The zoom label, status label and freeze button follow the
 * engine's signals, connected in SetEngine, so changes made elsewhere show here too. The skin and
 * layout tables at the top drive look and placement. Commands that need the engine do nothing
 * until it is set, and layout waits until OnInitDialog has raised m_bLayoutReady.
 */
#include "Dialog2D.h"

#include "CameraMenu.h"
#include "CameraSettings.h"
#include "CaptureEngine.h"
#include "CaptureNotice.h"
#include "CaptureSession.h"
#include "CaptureSnapshot.h"
#include "CaptureStatusText.h"
#include "PictureCommands.h"
#include "PictureModel.h"
#include "PictureStateNotice.h"
#include "ReadAloud.h"
#include "ControlLayout.h"
#include "ControlSkins.h"
#include "MainWindowLink.h"
#include "Resource.h"
#include "SkinLibrary.h"
#include "StringTable.h"

#include <QAbstractButton>
#include <QCoreApplication>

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
    {CDialog2D::IDC_READ, "ButtonRead", IDS_READALOUD},
};

// Controls without a row, such as IDC_FORMAT, are not moved by the table. Counted from the right,
// IDC_CAPTURE at 125 in a panel 800 wide starts at 675 and ends at 727, 12 pixels before
// IDC_FREEZE at 739.
constexpr CControlPlace kLayout[] = {
    {CDialog2D::IDC_FULLSCREEN, 10, 33, 50, 50},
    {CDialog2D::IDC_DEVICE, 90, 33, 50, 50},
    {CDialog2D::IDC_CONTRAST, 170, 33, 50, 50},
    {CDialog2D::IDC_ZOOMIN, 250, 33, 50, 50},
    {CDialog2D::IDC_ZOOMOUT, 330, 33, 50, 50},
    {CDialog2D::IDC_READ, 410, 33, 50, 50},
    {CDialog2D::IDC_FREEZE, 61, 33, 52, 52, true},
    {CDialog2D::IDC_CAPTURE, 125, 33, 52, 52, true},
    {CDialog2D::IDC_STATUS, 20, 10, 180, 20},
    {CDialog2D::IDC_ZOOMLABEL, 45, 10, 37, 20, true},
};

// In the order the panel switches them.
constexpr int kCameraControls[] = {
    CDialog2D::IDC_FORMAT, CDialog2D::IDC_PROPERTIES, CDialog2D::IDC_DEVICE,  CDialog2D::IDC_FULLSCREEN,
    CDialog2D::IDC_FREEZE, CDialog2D::IDC_CAPTURE,    CDialog2D::IDC_ZOOMIN,  CDialog2D::IDC_ZOOMFULL,
    CDialog2D::IDC_ZOOMOUT, CDialog2D::IDC_CONTRAST,  CDialog2D::IDC_READ,
};

} // namespace

CDialog2D::CDialog2D()
    : CDialogBase(IDD_DIALOG2D)
{
}

void CDialog2D::SetEngine(CCaptureEngine* pEngine)
{
    // Null is allowed: it is stored, and the command handlers then test for it.
    m_pEngine = pEngine;
    if (!pEngine)
        return;
    connect(&pEngine->GetSession(), &CCaptureSession::FrozenChanged, this, &CDialog2D::ShowFreeze);
    connect(&pEngine->GetSession(), &CCaptureSession::FormatChanged, this, &CDialog2D::UpdateStatusText);
    connect(&pEngine->GetPicture(), &CPictureModel::ZoomChanged, this, &CDialog2D::ShowZoom);
    // The signals report later changes, so the present freeze state and zoom are shown once here.
    ShowFreeze(pEngine->GetSession().IsFrozen());
    ShowZoom(pEngine->GetPicture().GetZoom());
}

bool CDialog2D::OnInitDialog()
{
    CDialogBase::OnInitDialog();
    // kCameraControls leaves this button out, so EnableControls does not switch it back on.
    GetDlgItem(IDC_INVERT)->setEnabled(false);
    ApplyControlSkins(*this, kSkins, kSection);
    // From here on OnSize may place controls; the explicit call makes the first layout, since
    // sizes that arrived earlier were skipped.
    m_bLayoutReady = 1;
    OnSize(width(), height());
    return true;
}

void CDialog2D::OnSize(int cx, int cy)
{
    CDialogBase::OnSize(cx, cy);
    if (!m_bLayoutReady)
        return;
    // The frame fills the whole panel and so has no row in the table.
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
    // CaptureStatusText accepts a null engine, so no test is needed here.
    SetDlgItemText(IDC_STATUS, CaptureStatusText(m_pEngine));
    return true;
}

void CDialog2D::OnCommand(int nId)
{
    switch (nId) {
    case IDC_ZOOMIN: RunCommand(EPictureCommand::ZoomIn); break;
    case IDC_ZOOMOUT: RunCommand(EPictureCommand::ZoomOut); break;
    case IDC_ZOOMFULL: RunCommand(EPictureCommand::ZoomReset); break;
    case IDC_CONTRAST: RunCommand(EPictureCommand::Contrast); break;
    case IDC_INVERT: RunCommand(EPictureCommand::Invert); break;
    case IDC_FREEZE: OnFreeze(); break;
    case IDC_CAPTURE: OnSnapshot(); break;
    case IDC_PROPERTIES: OnProperties(); break;
    case IDC_READ: ReadAloudOrPause(); break;
    case IDC_FORMAT: OnFormat(); break;
    case IDC_DEVICE: OnCameraMenu(); break;
    case IDC_FULLSCREEN:
        if (CMainWindowLink* pMain = GetMainWindow())
            pMain->SetFullScreen(true);
        break;
    default: CDialogBase::OnCommand(nId); break;
    }
}

void CDialog2D::ShowZoom(double dZoom)
{
    // Black and white's floor is its unmagnified picture.
    const bool bUnmagnified = dZoom < CPictureModel::kZoomNone + CPictureModel::kZoomStep / 2;
    // The limit lies half a step above no zoom, so small rounding in the factor does not matter,
    // and anything lower reads x1.00.
    SetDlgItemText(IDC_ZOOMLABEL, bUnmagnified ? QStringLiteral("x1.00") : QString::asprintf("x%f", dZoom));
}

void CDialog2D::RunCommand(EPictureCommand command)
{
    if (m_pEngine)
        RunPictureCommand(m_pEngine->GetPicture(), command);
}

void CDialog2D::OnFreeze()
{
    if (!m_pEngine)
        return;
    CCaptureSession& session = m_pEngine->GetSession();
    session.ToggleFrozen();
    // A click has toggled the button already: it shows the state, whatever came of it.
    ShowFreeze(session.IsFrozen());
}

void CDialog2D::ShowFreeze(bool bFrozen)
{
    auto* pButton = GetDlgItemAs<QAbstractButton>(IDC_FREEZE);
    if (!pButton)
        return;
    // The look is changed first and the text set again after it, the order ApplyControlSkins keeps
    // too. The checked state comes last, from the value passed in and not from the click.
    SkinApplyToControl(pButton, bFrozen ? QStringLiteral("ButtonStop") : QStringLiteral("ButtonRecord"), kSection);
    SkinSetControlText(pButton, LoadString(IDS_FREEZE));
    pButton->setChecked(bFrozen);
}

void CDialog2D::OnSnapshot()
{
    if (m_pEngine)
        CaptureSnapshot(*m_pEngine, m_captureName);
}

void CDialog2D::OnProperties()
{
    if (m_pEngine)
        ShowCameraSettings(*m_pEngine, parentWidget());
}

void CDialog2D::OnFormat()
{
    if (!m_pEngine)
        return;
    // The status follows once the picture runs at the chosen format (FormatChanged).
    ChooseCameraFormat(*m_pEngine, parentWidget());
}

void CDialog2D::OnCameraMenu()
{
    if (!m_pEngine)
        return;
    CCameraMenuStyle menuStyle;
    menuStyle.bAttachToPanel = true;
    // TPM_RETURNCMD makes the menu hand back the choice as a return value rather than send a
    // command, so the switch is made right here.
    menuStyle.nTrackFlags = TPM_RETURNCMD | TPM_RIGHTBUTTON;
    const int nChosen = TrackCameraMenu(*m_pEngine, *this, IDC_DEVICE, menuStyle);
    // A negative index means no camera was picked, and the session is left as it is.
    if (nChosen < 0)
        return;
    // Looked up for each switch; without a main window a null picture widget is passed.
    CMainWindowLink* pMainWindow = GetMainWindow();
    // -1 keeps the placement the engine used last.
    const CStepResult result =
        m_pEngine->GetSession().SwitchCamera(nChosen, pMainWindow ? pMainWindow->m_picture : nullptr, -1);
    if (result.Failed())
        ReportCaptureFailure(QCoreApplication::translate("Talwick", "Camera not switched"), result);
}
