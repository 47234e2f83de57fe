// The mode controller of the main window: the switch between 2D, 3D and web mode, the start
// of each camera kind's preview, and the reaction to cameras coming and going.

#include "OrvantaDlg.h"

#include "CaptureNotice.h"
#include "CaptureSession.h"
#include "DeviceArrivalWatch.h"
#include "MainWindowControls.h"
#include "UserNotice.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>

namespace {

// How long a new device is given to settle before the mode restarts; 3D mode waits longer,
// since a stereo camera takes longer to be ready.
constexpr int kArrivalWait = 50;
constexpr int kArrival3DWait = 1000;

} // namespace

// Which windows a mode shows.
struct COrvantaDlg::CModeView
{
    int nModeButton;   // greyed while its mode is active
    bool bFolder;      // the folder box and the browse button
    bool bModeTab;
    bool bFileList;
    bool b2DPanel;
    bool b3DPanel;
    bool bWebPanel;
};

int COrvantaDlg::SelectMode(int nMode)
{
    static constexpr CModeView kViews[] = {
        {IDC_MODE2D, true, false, true, true, false, false},
        {IDC_MODE3D, true, true, true, false, true, false},
        {IDC_MODEWEB, false, false, false, false, false, true},
    };

    if (m_bSwitchingMode)
        return 0;
    m_bSwitchingMode = 1;
    m_nMode = nMode;

    m_mode2DButton->setEnabled(true);
    m_mode2DButton->hide();
    m_mode3DButton->setEnabled(true);
    m_modeWebButton->setEnabled(true);

    switch (nMode) {
    case 0:
        ShowModeWindows(kViews[0]);
        Start2DOperation();
        m_p2DPanel->UpdateStatusText();
        m_engine.SetVideoHidden(false);
        break;
    case 1:
        ShowModeWindows(kViews[1]);
        Start3DOperation();
        m_p3DPanel->UpdateStatusText();
        m_p3DPanel->UpdateRecordClock();
        m_engine.SetVideoHidden(false);
        break;
    case 2:
        // The preview keeps running behind the hidden video window.
        m_engine.SetVideoHidden(true);
        ShowModeWindows(kViews[2]);
        // The page covers the mode tab: the 2D button is the visible way back.
        m_mode2DButton->show();
        break;
    default:
        break;
    }

    m_bSwitchingMode = 0;
    return 1;
}

void COrvantaDlg::ShowModeWindows(const CModeView& view)
{
    GetDlgItem(view.nModeButton)->setEnabled(false);
    const std::pair<QWidget*, bool> windows[] = {
        {m_folderEdit, view.bFolder},          {m_browseButton, view.bFolder}, {m_modeTab, view.bModeTab},
        {m_fileList, view.bFileList},          {m_p2DPanel.get(), view.b2DPanel},
        {m_p3DPanel.get(), view.b3DPanel},     {m_pWebPanel.get(), view.bWebPanel},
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

bool COrvantaDlg::StartPreview(int nIndex)
{
    m_nPlacementMode = 0;
    const CStepResult result = m_engine.GetSession().StartCamera(nIndex, VideoHost(), 0, this);
    // No camera at all is no failure: the panels show "No Device" and wait for one.
    if (result.Failed() && !(result.eStep == ECaptureStep::SelectCamera && m_engine.EnumVideoDevices() == 0))
        ReportCaptureFailure(QCoreApplication::translate("Talwick", "The camera did not start"), result);
    return !result.Failed();
}

int COrvantaDlg::Start2DOperation()
{
    if (!m_engine.HasVideoDevice()) {
        if (!StartPreview(0)) {
            m_p2DPanel->EnableControls(false);
            return 0;
        }
        // A stereo camera shows its plain picture in 2D mode.
        m_p3DPanel->EnableStereo(false);
        m_p2DPanel->EnableControls(true);
        return 1;
    }

    // A camera is open already (coming from 3D mode, or after a device arrival).
    if (m_p3DPanel->IsStereoCamera(m_engine.GetCurrentVideoDevice())) {
        m_p3DPanel->EnableStereo(false);
        m_nPlacementMode = 0;
        m_engine.PlaceVideoWindow(VideoHost(), 0);
        m_p2DPanel->show();
        m_p2DPanel->EnableControls(true);
    }
    if (m_engine.EnumVideoDevices() == 0)
        m_p2DPanel->EnableControls(false);
    return 1;
}

int COrvantaDlg::Start3DOperation()
{
    if (!m_engine.HasVideoDevice() || !m_p3DPanel->IsStereoCamera(m_engine.GetCurrentVideoDevice())) {
        if (m_engine.HasVideoDevice())
            m_engine.ReleaseGraph();   // the plain camera's preview ends

        // The list is enumerated afresh before every test.
        int nFound = -1;
        for (int nIndex = 0; nFound < 0 && nIndex < m_engine.EnumVideoDevices(); ++nIndex) {
            if (m_p3DPanel->IsStereoCamera(nIndex))
                nFound = nIndex;
        }
        if (nFound < 0 || !StartPreview(nFound)) {
            m_engine.SetVideoHidden(true);
            m_p3DPanel->EnableControls(false);
            m_p3DPanel->UpdateStatusText();
            return 1;
        }
    }

    m_p3DPanel->EnableStereo(true);
    m_p3DPanel->EnableControls(true);

    int nOutputMode = 0;
    m_p3DPanel->SyncStereoMode(&nOutputMode, nullptr);
    m_nPlacementMode = nOutputMode == 2 ? 2 : 0;
    m_engine.PlaceVideoWindow(VideoHost(), m_nPlacementMode);

    m_p3DPanel->UpdateStatusText();
    return 1;
}

bool COrvantaDlg::OnDeviceChange(unsigned nEventType)
{
    // Removals are reported by the preview itself (OnDeviceLost).
    if (nEventType != DBT_DEVICEARRIVAL)
        return true;
    // The restart waits on a timer instead of blocking, so the window stays responsive.
    m_deviceSettleTimer.start(m_nMode == 1 ? kArrival3DWait + kArrivalWait : kArrivalWait);
    return true;
}

int COrvantaDlg::OnGraphNotify()
{
    return m_engine.HandleGraphEvents(this, [](const QString& strFailure) {
        ReportFailure(lcCapture(), QCoreApplication::translate("Talwick", "The picture stopped: %1").arg(strFailure));
    });
}

int COrvantaDlg::OnDeviceLost()
{
    m_engine.SetVideoHidden(true);
    m_engine.ReleaseGraph();
    SelectMode(m_nMode);
    return 0;
}
