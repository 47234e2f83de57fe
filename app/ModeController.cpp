#include "ModeController.h"

#include "CaptureEngine.h"
#include "CaptureNotice.h"
#include "CaptureSession.h"
#include "DeviceArrivalWatch.h"
#include "Dialog2D.h"
#include "Dialog3D.h"
#include "MainWindowLink.h"
#include "UserNotice.h"

#include <QCoreApplication>
#include <QPushButton>

namespace {

// How long a new device is given to settle before the mode restarts; 3D mode waits longer,
// since a stereo camera takes longer to be ready.
constexpr int kArrivalWait = 50;
constexpr int kArrival3DWait = 1000;

} // namespace

CModeController::CModeController(CCaptureEngine& engine, CMainWindowLink& link, std::function<QWidget*()> videoHost,
                                 QObject* pEventWindow)
    : m_engine(engine)
    , m_link(link)
    , m_videoHost(std::move(videoHost))
    , m_pEventWindow(pEventWindow)
{
    m_deviceSettleTimer.setSingleShot(true);
    QObject::connect(&m_deviceSettleTimer, &QTimer::timeout, [this] { SelectMode(m_nMode); });
}

// Which windows a mode shows.
struct CModeController::CModeView
{
    QPushButton* CModeWindows::*pModeButton;   // greyed while its mode is active
    bool bFolder;      // the folder box and the browse button
    bool bModeTab;
    bool bFileList;
    bool b2DPanel;
    bool b3DPanel;
    bool bWebPanel;
};

int CModeController::SelectMode(int nMode)
{
    static constexpr CModeView kViews[] = {
        {&CModeWindows::p2DButton, true, false, true, true, false, false},
        {&CModeWindows::p3DButton, true, true, true, false, true, false},
        {&CModeWindows::pWebButton, false, false, false, false, false, true},
    };

    if (m_bSwitchingMode)
        return 0;
    m_bSwitchingMode = true;
    m_nMode = nMode;

    m_windows.p2DButton->setEnabled(true);
    m_windows.p2DButton->hide();
    m_windows.p3DButton->setEnabled(true);
    m_windows.pWebButton->setEnabled(true);

    switch (nMode) {
    case 0:
        ShowModeWindows(kViews[0]);
        Start2DOperation();
        m_windows.p2DPanel->UpdateStatusText();
        m_engine.SetVideoHidden(false);
        break;
    case 1:
        ShowModeWindows(kViews[1]);
        Start3DOperation();
        m_windows.p3DPanel->UpdateStatusText();
        m_windows.p3DPanel->UpdateRecordClock();
        m_engine.SetVideoHidden(false);
        break;
    case 2:
        // The preview keeps running behind the hidden video window.
        m_engine.SetVideoHidden(true);
        ShowModeWindows(kViews[2]);
        // The page covers the mode tab: the 2D button is the visible way back.
        m_windows.p2DButton->show();
        break;
    default:
        break;
    }

    m_bSwitchingMode = false;
    return 1;
}

void CModeController::ShowModeWindows(const CModeView& view)
{
    (m_windows.*view.pModeButton)->setEnabled(false);
    const std::pair<QWidget*, bool> windows[] = {
        {m_windows.pFolderEdit, view.bFolder},  {m_windows.pBrowseButton, view.bFolder},
        {m_windows.pModeTab, view.bModeTab},    {m_windows.pFileList, view.bFileList},
        {m_windows.p2DPanel, view.b2DPanel},    {m_windows.p3DPanel, view.b3DPanel},
        {m_windows.webPanel ? m_windows.webPanel() : nullptr, view.bWebPanel},
    };
    // The windows of the mode appear before the others go, so that no bare background shows
    // between them.
    // The web panel is missing until the web views are made (CreateWebViews).
    for (const auto& [pWindow, bShown] : windows) {
        if (pWindow && bShown)
            pWindow->show();
    }
    for (const auto& [pWindow, bShown] : windows) {
        if (pWindow && !bShown)
            pWindow->hide();
    }
}

bool CModeController::StartPreview(int nIndex)
{
    m_link.m_nPlacementMode = 0;
    const CStepResult result = m_engine.GetSession().StartCamera(nIndex, m_videoHost(), 0, m_pEventWindow);
    // No camera at all is no failure: the panels show "No Device" and wait for one.
    if (result.Failed() && !(result.eStep == ECaptureStep::SelectCamera && m_engine.EnumVideoDevices() == 0))
        ReportCaptureFailure(QCoreApplication::translate("Talwick", "The camera did not start"), result);
    return !result.Failed();
}

int CModeController::Start2DOperation()
{
    if (!m_engine.HasVideoDevice()) {
        if (!StartPreview(0)) {
            m_windows.p2DPanel->EnableControls(false);
            return 0;
        }
        // A stereo camera shows its plain picture in 2D mode.
        m_windows.p3DPanel->EnableStereo(false);
        m_windows.p2DPanel->EnableControls(true);
        return 1;
    }

    // A camera is open already (coming from 3D mode, or after a device arrival).
    if (m_windows.p3DPanel->IsStereoCamera(m_engine.GetCurrentVideoDevice())) {
        m_windows.p3DPanel->EnableStereo(false);
        m_link.m_nPlacementMode = 0;
        m_engine.PlaceVideoWindow(m_videoHost(), 0);
        m_windows.p2DPanel->show();
        m_windows.p2DPanel->EnableControls(true);
    }
    if (m_engine.EnumVideoDevices() == 0)
        m_windows.p2DPanel->EnableControls(false);
    return 1;
}

int CModeController::Start3DOperation()
{
    if (!m_engine.HasVideoDevice() || !m_windows.p3DPanel->IsStereoCamera(m_engine.GetCurrentVideoDevice())) {
        if (m_engine.HasVideoDevice())
            m_engine.ReleasePipeline();   // the plain camera's preview ends

        // The list is enumerated afresh before every test.
        int nFound = -1;
        for (int nIndex = 0; nFound < 0 && nIndex < m_engine.EnumVideoDevices(); ++nIndex) {
            if (m_windows.p3DPanel->IsStereoCamera(nIndex))
                nFound = nIndex;
        }
        if (nFound < 0 || !StartPreview(nFound)) {
            m_engine.SetVideoHidden(true);
            m_windows.p3DPanel->EnableControls(false);
            m_windows.p3DPanel->UpdateStatusText();
            return 1;
        }
    }

    m_windows.p3DPanel->EnableStereo(true);
    m_windows.p3DPanel->EnableControls(true);

    int nOutputMode = 0;
    m_windows.p3DPanel->SyncStereoMode(&nOutputMode, nullptr);
    m_link.m_nPlacementMode = nOutputMode == 2 ? 2 : 0;
    m_engine.PlaceVideoWindow(m_videoHost(), m_link.m_nPlacementMode);

    m_windows.p3DPanel->UpdateStatusText();
    return 1;
}

bool CModeController::OnDeviceChange(unsigned nEventType)
{
    // Removals are reported by the preview itself (OnDeviceLost).
    if (nEventType != DBT_DEVICEARRIVAL)
        return true;
    // The restart waits on a timer instead of blocking, so the window stays responsive.
    m_deviceSettleTimer.start(m_nMode == 1 ? kArrival3DWait + kArrivalWait : kArrivalWait);
    return true;
}

int CModeController::OnGraphNotify()
{
    return m_engine.HandlePipelineEvents(m_pEventWindow, [](const QString& strFailure) {
        ReportFailure(lcCapture(), QCoreApplication::translate("Talwick", "The picture stopped: %1").arg(strFailure));
    });
}

int CModeController::OnDeviceLost()
{
    m_engine.SetVideoHidden(true);
    m_engine.ReleasePipeline();
    SelectMode(m_nMode);
    return 0;
}
