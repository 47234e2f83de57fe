#include "FullScreenBar.h"

#include "AppSettings.h"
#include "CaptureEngine.h"
#include "CaptureNotice.h"
#include "CaptureSession.h"
#include "CaptureSnapshot.h"
#include "PictureCommands.h"
#include "PictureStateNotice.h"
#include "ControlSkins.h"
#include "FullScreenWindow.h"
#include "MainWindowLink.h"
#include "PictureKeys.h"
#include "ReadAloud.h"
#include "RecordingReport.h"
#include "Resource.h"
#include "SkinLibrary.h"
#include "StringTable.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QWheelEvent>

#include <string>

namespace {

const QString kSection = QStringLiteral("Dialog2D");
const QString kRecordSection = QStringLiteral("DialogFullContral");

using C = CFullScreenBar;

constexpr int kFadeTimerPeriod = 20;
// Whole idle seconds: from six the bar fades out, below five it comes back.
constexpr long long kFadeOutIdle = 6;
constexpr long long kFadeInIdle = 5;
// The fade-out: alpha × 100 from 25500 down to 0 in steps of 255, one step every 20 ms, 101
// steps in about two seconds. Every later return shows the bar's fill half transparent.
constexpr int kFadeOutStart = 25500;
constexpr int kFadeOutStep = 255;
constexpr int kFadeOutPeriod = 20;
constexpr int kReturnAlpha = 128;

struct CBarPlace
{
    int nId;
    int x, y, cx, cy;
};

// y counts from the top of the bar's window rectangle.
constexpr CBarPlace kLayout[] = {
    {C::IDC_EXIT, 10, 6, 50, 50},     {C::IDC_CONTRAST, 90, 6, 50, 50}, {C::IDC_ZOOMIN, 170, 6, 50, 50},
    {C::IDC_ZOOMOUT, 250, 6, 50, 50}, {C::IDC_CAPTURE, 330, 6, 52, 52}, {C::IDC_FREEZE, 410, 6, 52, 52},
    {C::IDC_READ, 490, 6, 50, 50},
};

const char* FreezeSkin(bool bLive)
{
    return bLive ? "ButtonFullPause" : "ButtonRun";
}

} // namespace

CFullScreenBar::CFullScreenBar()
    : CDialogBase(IDD_FULLSCREENBAR)
{
    // The fill is painted with an alpha of its own (paintEvent); set before the window exists.
    setAttribute(Qt::WA_TranslucentBackground);
}

void CFullScreenBar::SetEngine(CCaptureEngine* pEngine)
{
    m_pEngine = pEngine;
    if (!pEngine)
        return;
    CCaptureSession& session = pEngine->GetSession();
    connect(&session, &CCaptureSession::FrozenChanged, this, &CFullScreenBar::ShowFreeze);
    connect(&session, &CCaptureSession::RecordingFinished, this, &CFullScreenBar::OnRecordingFinished);
    ShowFreeze(session.IsFrozen());
}

bool CFullScreenBar::OnInitDialog()
{
    CDialogBase::OnInitDialog();

    // The window's top in client coordinates: above 0 by the frame, if the bar has one.
    const int nTop = frameGeometry().top() - geometry().top();
    for (const CBarPlace& place : kLayout)
        GetDlgItem(place.nId)->setGeometry(place.x, nTop + place.y, place.cx, place.cy);

    SkinApplyToDialog(this, kSection);
    setWindowTitle(QCoreApplication::translate("Talwick", "Full-screen controls"));
    SetTimer(kFadeTimer, kFadeTimerPeriod);

    const bool bLive = !m_pEngine || !m_pEngine->GetSession().IsFrozen();
    const CControlSkin skins[] = {
        {IDC_CONTRAST, "ButtonSetting", IDS_MODE},  {IDC_EXIT, "ButtonFullExit", IDS_EXIT},
        {IDC_FREEZE, FreezeSkin(bLive), IDS_FREEZE}, {IDC_CAPTURE, "ButtonCapture", IDS_CAPTURE},
        {IDC_ZOOMIN, "ButtonZoomin", IDS_ZOOMIN},    {IDC_ZOOMOUT, "ButtonZoomout", IDS_ZOOMOUT},
        {IDC_READ, "ButtonRead", IDS_READALOUD},
    };
    ApplyControlSkins(*this, skins, kSection);

    // Opaque until the first fade-out.
    SetAlpha(255);
    return true;
}

void CFullScreenBar::SetAlpha(int nAlpha)
{
    m_nAlpha = nAlpha;
    // Fading out, the whole bar goes. Shown, only the fill lets the picture through: a whole
    // window at half opacity would lay its glyphs at half strength on a bright page.
    if (m_nFadeState == kFadeHidden) {
        setWindowOpacity(nAlpha / 255.0);
        return;
    }
    setWindowOpacity(1.0);
    m_nFillAlpha = nAlpha;
    update();
}

void CFullScreenBar::paintEvent(QPaintEvent* /*pEvent*/)
{
    QColor fill = palette().color(backgroundRole());
    fill.setAlpha(m_nFillAlpha);
    QPainter painter(this);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(rect(), fill);
}

void CFullScreenBar::OnTimer(int nIdEvent)
{
    switch (nIdEvent) {
    case kFadeTimer: OnFadeTimer(); break;
    case kFadeOutTimer: FadeOutStep(); break;
    default: CDialogBase::OnTimer(nIdEvent); break;
    }
}

void CFullScreenBar::OnFadeTimer()
{
    const long long nIdle = m_idleSource().count() / 1000;
    if (nIdle >= kFadeOutIdle && m_nFadeState == kFadeShown) {
        m_nFadeState = kFadeHidden;
        StartFadeOut();
    } else if (nIdle < kFadeInIdle && m_nFadeState == kFadeHidden) {
        // New input, also while the fade-out still runs.
        m_nFadeState = kFadeShown;
        KillTimer(kFadeOutTimer);
        SetAlpha(kReturnAlpha);
    }
}

void CFullScreenBar::StartFadeOut()
{
    // In steps from the event loop, so that the program keeps answering while the bar fades.
    m_nFadeOutLevel = kFadeOutStart;
    FadeOutStep();
    SetTimer(kFadeOutTimer, kFadeOutPeriod);
}

void CFullScreenBar::FadeOutStep()
{
    SetAlpha(m_nFadeOutLevel / 100);
    m_nFadeOutLevel -= kFadeOutStep;
    if (m_nFadeOutLevel < 0)
        KillTimer(kFadeOutTimer);
}

void CFullScreenBar::wheelEvent(QWheelEvent* pEvent)
{
    // Only the vertical wheel zooms; a sideways scroll is no wheel rotation.
    const QPoint delta = pEvent->angleDelta();
    if (delta.y() == 0 && delta.x() != 0) {
        CDialogBase::wheelEvent(pEvent);
        return;
    }
    pEvent->accept();
    if (m_pEngine)
        RunPictureCommand(m_pEngine->GetPicture(), delta.y() > 0 ? EPictureCommand::ZoomIn : EPictureCommand::ZoomOut);
}

void CFullScreenBar::RunCommand(EPictureCommand command)
{
    if (m_pEngine)
        RunPictureCommand(m_pEngine->GetPicture(), command);
}

void CFullScreenBar::OnCommand(int nId)
{
    switch (nId) {
    case IDC_EXIT: OnExit(); break;
    case IDC_CONTRAST: RunCommand(EPictureCommand::Contrast); break;
    case IDC_ZOOMIN: RunCommand(EPictureCommand::ZoomIn); break;
    case IDC_ZOOMOUT: RunCommand(EPictureCommand::ZoomOut); break;
    case IDC_READ: ReadAloudOrPause(); break;
    case IDC_CAPTURE:
        if (m_pEngine)
            CaptureSnapshot(*m_pEngine, m_captureName);
        break;
    case IDC_FREEZE: OnFreeze(); break;
    case IDC_RECORD: OnRecord(); break;
    default: CDialogBase::OnCommand(nId); break;
    }
}

void CFullScreenBar::OnFreeze()
{
    if (!m_pEngine)
        return;
    CCaptureSession& session = m_pEngine->GetSession();
    session.ToggleFrozen();
    ShowFreeze(session.IsFrozen());
}

void CFullScreenBar::ShowFreeze(bool bFrozen)
{
    QWidget* pButton = GetDlgItem(IDC_FREEZE);
    if (!pButton)
        return;
    SkinApplyToControl(pButton, QString::fromLatin1(FreezeSkin(!bFrozen)), kSection);
    SkinSetControlText(pButton, LoadString(IDS_FREEZE));
}

void CFullScreenBar::OnRecord()
{
    if (!m_pEngine || !g_pSettings || m_bFinishing)
        return;
    if (m_bRecording)
        StopRecording();
    else
        StartRecording();
}

void CFullScreenBar::StartRecording()
{
    const CMainWindowLink* pMain = GetMainWindow();
    QWidget* pFullWindow = pMain ? pMain->m_pFullWindow.data() : nullptr;
    const int nPlacementMode = pMain ? pMain->m_nPlacementMode : 0;
    // The recording chain adds its own extension: the file is "<name>.avi.wmv".
    const std::string strPath = g_pSettings->folder + "/" + m_captureName.MakeCaptureName() + ".avi";

    CCaptureSession& session = m_pEngine->GetSession();
    const CStepResult result = session.StartRecording(QString::fromStdString(strPath), pFullWindow, nPlacementMode);
    m_pEngine->SetVideoHidden(false);
    if (result.Failed()) {
        ReportCaptureFailure(QCoreApplication::translate("Talwick", "Recording in %1").arg(QString::fromStdString(g_pSettings->folder)), result);
        if (!session.IsRecording())
            return;
    }
    ReportNextRecordingEnd(session);
    QWidget* pButton = GetDlgItem(IDC_RECORD);
    SkinApplyToControl(pButton, QStringLiteral("Buttonstop"), kRecordSection);
    m_bRecording = 1;
    m_tRecordStart = std::time(nullptr);
    pButton->setEnabled(true);
}

void CFullScreenBar::StopRecording()
{
    m_bRecording = 0;
    m_bFinishing = 1;
    GetDlgItem(IDC_RECORD)->setEnabled(false);
    m_pEngine->GetSession().StopRecording();
}

void CFullScreenBar::OnRecordingFinished()
{
    if (!m_bRecording && !m_bFinishing)
        return;
    m_bRecording = 0;
    m_bFinishing = 0;
    QWidget* pButton = GetDlgItem(IDC_RECORD);
    SkinApplyToControl(pButton, QStringLiteral("ButtonRec"), kRecordSection);
    pButton->setEnabled(true);
}

void CFullScreenBar::EndFading()
{
    m_nFadeState = kFadeClosing;
    KillTimer(kFadeOutTimer);
}

void CFullScreenBar::OnExit()
{
    EndFading();
    if (m_bRecording)
        OnRecord();
    KillTimer(kFadeTimer);
    CloseFullScreen();
}

bool CFullScreenBar::HandlePictureKey(const QKeyEvent& key)
{
    // Reading first: while a page is read, Esc stops the voice before it leaves full screen.
    return HandleReadAloudKey(key) || (m_pEngine && ::HandlePictureKey(*m_pEngine, key, true));
}

bool CFullScreenBar::PreTranslateMessage(const QKeyEvent& key, int nCtrlId)
{
    if (HandlePictureKey(key))
        return true;
    if (key.key() == Qt::Key_Escape) {
        EndFading();
        if (m_bRecording)
            OnRecord();
        CloseFullScreen();
    }
    return CDialogBase::PreTranslateMessage(key, nCtrlId);
}

void CFullScreenBar::CloseFullScreen()
{
    CMainWindowLink* pMain = GetMainWindow();
    if (pMain) {
        pMain->SetFullScreen(false);
        if (pMain->m_pFullWindow)
            QMetaObject::invokeMethod(pMain->m_pFullWindow.data(), &QWidget::close, Qt::QueuedConnection);
    }
    QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
}

void CFullScreenBar::OnClose()
{
    EndFading();
    if (m_bRecording)
        OnRecord();
    // A close request from outside (the window manager, the session) leaves full screen as
    // a whole: the full window would otherwise cover the desktop without its bar.
    CMainWindowLink* pMain = GetMainWindow();
    if (pMain && pMain->m_pFullWindow && pMain->m_pFullWindow->IsCreated()) {
        pMain->SetFullScreen(false);
        pMain->m_pFullWindow->DestroyWindow();
    }
    CDialogBase::OnClose();
}

void CFullScreenBar::OnDestroy()
{
    CDialogBase::OnDestroy();
    deleteLater();
}
