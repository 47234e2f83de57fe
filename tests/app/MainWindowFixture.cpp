#include "MainWindowFixture.h"

#include "GraphEvents.h"
#include "VirtualDevices.h"

#include <QTest>

namespace {

// The main window holds web views, in this process and in the program the tests start. Their
// engine reads these when the first view starts it: it renders in software and runs
// unsandboxed (the tests may run as root), and the banner's loopback requests go past any
// proxy. Test discovery would split a list of variables given to each test, so they are set
// here, before any test runs.
const bool g_bWebEngineEnvironment = [] {
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu");
    qputenv("LIBGL_ALWAYS_SOFTWARE", "1");
    qputenv("http_proxy", "");
    qputenv("no_proxy", "127.0.0.1,localhost");
    return true;
}();

} // namespace

void CObservedDlg::OnCommand(int nId)
{
    m_commands.push_back(nId);
    CMainWindow::OnCommand(nId);
}

void CObservedDlg::ListCaptureFolder(const std::string& folder)
{
    ++m_nFolderListings;
    CMainWindow::ListCaptureFolder(folder);
}

void CObservedDlg::OnTimer(int nIdEvent)
{
    if (nIdEvent == kStartupTimer)
        ++m_nStartupTicks;
    CMainWindow::OnTimer(nIdEvent);
}

bool CObservedDlg::event(QEvent* pEvent)
{
    if (pEvent->type() == DeviceLostMessage)
        ++m_nDeviceLost;
    return CMainWindow::event(pEvent);
}

MainWindowTest::MainWindowTest()
{
    // Every test starts with the document camera alone; a test plugs in what else it needs.
    PlugCamera(kDocumentCameraPath, true);
    PlugCamera("virtual:document-camera-2", false);
    PlugStereoCamera(kStereoCameraPath, false);
}

MainWindowTest::~MainWindowTest()
{
    if (m_pDlg) {
        m_pDlg->DestroyWindow();
        m_pDlg.reset();
    }
    SetMainWindow(nullptr);
}

void MainWindowTest::Start()
{
    m_pDlg = std::make_unique<CObservedDlg>();
    SetMainWindow(m_pDlg.get());
    ASSERT_TRUE(m_pDlg->Create(nullptr));
    m_pDlg->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_pDlg.get()));
}

bool MainWindowTest::WaitForFrame()
{
    return WaitForVideoFrame(m_pDlg->m_engine);
}

QString MainWindowTest::CurrentCamera() const
{
    QString strDisplay;
    QString strFriendly;
    m_pDlg->m_engine.GetVideoDeviceName(m_pDlg->m_engine.GetCurrentVideoDevice(), strDisplay, strFriendly);
    return strDisplay;
}

bool MainWindowTest::AllEnabled(const CDialogBase& panel, std::initializer_list<int> ids, bool bEnabled)
{
    for (const int nId : ids) {
        if (panel.GetDlgItem(nId)->isEnabled() != bEnabled)
            return false;
    }
    return true;
}

bool MainWindowTest::Is2DReady() const
{
    return m_pDlg->GetModes().GetMode() == 0 && m_pDlg->m_p2DPanel->isVisible() && !m_pDlg->m_p3DPanel->isVisible()
        && AllEnabled(*m_pDlg->m_p2DPanel, k2DButtons, true);
}

bool MainWindowTest::Is3DReady() const
{
    return m_pDlg->GetModes().GetMode() == 1 && m_pDlg->m_p3DPanel->isVisible() && !m_pDlg->m_p2DPanel->isVisible()
        && AllEnabled(*m_pDlg->m_p3DPanel, k3DButtons, true);
}

void MainWindowTest::Press(int nKey, Qt::KeyboardModifiers modifiers, QWidget* pTarget)
{
    QTest::keyClick(pTarget ? pTarget : m_pDlg.get(), static_cast<Qt::Key>(nKey), modifiers);
}
