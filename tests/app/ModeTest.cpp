// The mode controller: 2D, 3D and web mode, the ways between them, and cameras lost during
// the preview.

#include "AppSettings.h"
#include "DeviceArrivalWatch.h"
#include "MainWindowControls.h"
#include "MainWindowFixture.h"
#include "StereoCameraProperties.h"
#include "VirtualDevices.h"

#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

namespace {

// Drives the main window through 2D, 3D and web mode with Ctrl+1, Ctrl+2 and Ctrl+3, the tab's
// button and the window menu, while virtual cameras are plugged, pulled or made to fail. What the
// window shows is compared with what the engine has open and, for the stereo camera, with
// properties read back from the device. Cameras a test needs from the outset are plugged before
// Start; one that comes or goes later is waited for, because the window reacts to it in its event
// loop.
const std::string kSecondCamera = "virtual:document-camera-2";

QPushButton* ModeTabButton(const CDialogBase& dlg)
{
    return dlg.GetDlgItemAs<QTabWidget>(IDC_MODETAB)->findChild<QPushButton*>();
}

// Asks the camera instead of the window, so a mode switch that never reached the device shows up.
// An empty result equals neither 0 nor 1 and fails either expectation.
std::optional<std::int32_t> StereoEnabled()
{
    return ReadStereoProperty(kStereoCameraPath, STEREO_PROP_ENABLE);
}

TEST_F(MainWindowTest, SwitchesTo3DWithTheStereoCameraAndBack)
{
    PlugStereoCamera(kStereoCameraPath, true);
    Start();
    ASSERT_TRUE(WaitForFrame());
    // With both cameras plugged the window must begin on the plain one; otherwise the change of
    // camera checked after Ctrl+2 would prove nothing.
    ASSERT_EQ(CurrentCamera().toStdString(), kDocumentCameraPath);

    Press(Qt::Key_2, Qt::ControlModifier);
    // Nothing is waited for between the key and these checks: the switch has to be complete when
    // Press returns.
    EXPECT_TRUE(Is3DReady());
    EXPECT_EQ(CurrentCamera().toStdString(), kStereoCameraPath) << "the plain camera gave way";
    EXPECT_EQ(StereoEnabled(), 1);
    EXPECT_TRUE(Control(IDC_MODETAB)->isVisible());
    EXPECT_FALSE(Control(IDC_MODE3D)->isEnabled());
    EXPECT_TRUE(Control(IDC_MODE2D)->isHidden());
    EXPECT_EQ(m_pDlg->m_p3DPanel->GetDlgItemText(1052).toStdString(), "00 : 00 : 00");
    EXPECT_TRUE(WaitForFrame());

    // Back through the tab's 2D button: the stereo camera stays open, its stereo picture off.
    QPushButton* pBack = ModeTabButton(*m_pDlg);
    // findChild gives null when the tab holds no push button, so the test stops here before
    // clicking.
    ASSERT_NE(pBack, nullptr);
    QTest::mouseClick(pBack, Qt::LeftButton);
    EXPECT_TRUE(Is2DReady());
    EXPECT_EQ(CurrentCamera().toStdString(), kStereoCameraPath);
    EXPECT_EQ(StereoEnabled(), 0);
    EXPECT_TRUE(Control(IDC_MODETAB)->isHidden());
    EXPECT_TRUE(WaitForFrame());

    // And the keys both ways.
    Press(Qt::Key_2, Qt::ControlModifier);
    EXPECT_TRUE(Is3DReady());
    EXPECT_EQ(StereoEnabled(), 1);
    Press(Qt::Key_1, Qt::ControlModifier);
    EXPECT_TRUE(Is2DReady());
    EXPECT_EQ(StereoEnabled(), 0);
}

TEST_F(MainWindowTest, StoredStereoModeDecidesThePlacement)
{
    PlugStereoCamera(kStereoCameraPath, true);
    Start();
    const struct
    {
        int nStoredMode;
        // Stored mode 2 goes with placement 2 and zoom buttons off; 3 and 0 both go with placement
        // 0 and zoom buttons on.
        int nPlacement;
        bool bZoom;
    } cases[] = {{2, 2, false}, {3, 0, true}, {0, 0, true}};
    for (const auto& test : cases) {
        // The setting is changed while the window is in 2D, so that entering 3D has to pick it up.
        // Without this step the second case would press Ctrl+2 in a window already in 3D.
        Press(Qt::Key_1, Qt::ControlModifier);
        g_pSettings->m_nDefault3DMode = test.nStoredMode;
        Press(Qt::Key_2, Qt::ControlModifier);
        // The camera gets the stored number itself, even where the placement differs: a stored 3
        // is read back as 3 while the placement is 0.
        EXPECT_EQ(ReadStereoProperty(kStereoCameraPath, STEREO_PROP_MODE), test.nStoredMode);
        EXPECT_EQ(m_pDlg->m_nPlacementMode, test.nPlacement) << test.nStoredMode;
        for (const int nZoom : {1041, 1042, 1040})
            EXPECT_EQ(m_pDlg->m_p3DPanel->GetDlgItem(nZoom)->isEnabled(), test.bZoom) << test.nStoredMode;
    }
    // 2D always fits the picture again.
    g_pSettings->m_nDefault3DMode = 2;
    Press(Qt::Key_2, Qt::ControlModifier);
    Press(Qt::Key_1, Qt::ControlModifier);
    EXPECT_EQ(m_pDlg->m_nPlacementMode, 0);
}

TEST_F(MainWindowTest, In3DWithoutAStereoCameraTheControlsWaitForOne)
{
    Start();
    ASSERT_TRUE(WaitForFrame());
    Press(Qt::Key_2, Qt::ControlModifier);
    // Modes count from 0 and the keys from 1: Ctrl+2 gives mode 1, Ctrl+3 gives 2, and 2D is 0.
    EXPECT_EQ(m_pDlg->GetModes().GetMode(), 1);
    EXPECT_TRUE(AllEnabled(*m_pDlg->m_p3DPanel, k3DButtons, false));
    EXPECT_EQ(m_pDlg->m_engine.HasVideoDevice(), 0) << "the plain camera's preview ended";
    // Either no video window or a hidden one will do; the null test has to come first.
    EXPECT_TRUE(!m_pDlg->m_engine.GetVideoWindow() || !m_pDlg->m_engine.GetVideoWindow()->isVisible());
    EXPECT_EQ(m_pDlg->m_p3DPanel->GetDlgItemText(1051).toStdString(), "No Device");

    PlugStereoCamera(kStereoCameraPath, true);
    // No key is pressed here: the camera's arrival alone must bring the waiting 3D mode to life.
    EXPECT_TRUE(WaitFor([&] { return Is3DReady(); }));
    EXPECT_EQ(CurrentCamera().toStdString(), kStereoCameraPath);
    EXPECT_EQ(StereoEnabled(), 1);
    EXPECT_TRUE(WaitForFrame());
}

TEST_F(MainWindowTest, WebModeHidesThePictureButKeepsThePreviewRunning)
{
    Start();
    ASSERT_TRUE(WaitForFrame());
    Press(Qt::Key_3, Qt::ControlModifier);
    EXPECT_EQ(m_pDlg->GetModes().GetMode(), 2);
    for (const int nId : {IDC_FILELIST, IDC_FOLDER, IDC_BROWSE, IDC_MODETAB})
        EXPECT_TRUE(Control(nId)->isHidden()) << nId;
    EXPECT_TRUE(m_pDlg->m_p2DPanel->isHidden());
    EXPECT_TRUE(m_pDlg->m_p3DPanel->isHidden());
    EXPECT_FALSE(m_pDlg->m_engine.GetVideoWindow()->isVisible());
    EXPECT_FALSE(Control(IDC_MODEWEB)->isEnabled());
    EXPECT_TRUE(Control(IDC_MODE3D)->isEnabled());
    // With the picture hidden, only the pipeline can tell that the preview goes on. The query
    // waits up to two seconds for a state change still under way.
    GstState state = GST_STATE_NULL;
    gst_element_get_state(m_pDlg->m_engine.GetPipeline(), &state, nullptr, 2 * GST_SECOND);
    EXPECT_EQ(state, GST_STATE_PLAYING);

    Press(Qt::Key_1, Qt::ControlModifier);
    EXPECT_TRUE(Is2DReady());
    EXPECT_TRUE(m_pDlg->m_engine.GetVideoWindow()->isVisible());
}

TEST_F(MainWindowTest, RemovalEventsAndOtherModesAreLeftAlone)
{
    Start();
    ASSERT_TRUE(WaitForFrame());
    const CVideoWindow* pWindow = m_pDlg->m_engine.GetVideoWindow();
    // The removal event is handed over directly while the camera stays plugged, so the event alone
    // must not end the preview. The 300 ms let a delayed reaction happen before the window pointer
    // is compared.
    EXPECT_TRUE(m_pDlg->GetModes().OnDeviceChange(DBT_DEVICEREMOVECOMPLETE));
    ProcessEventsFor(300);
    EXPECT_EQ(m_pDlg->m_engine.GetVideoWindow(), pWindow);
    EXPECT_EQ(m_pDlg->GetModes().SelectMode(7), 1) << "an unknown mode changes no window";
    EXPECT_TRUE(m_pDlg->m_p2DPanel->isVisible());
}

TEST_F(MainWindowTest, APulledCameraRestartsTheModeWithTheNextOne)
{
    // The second camera must already be there when the first is pulled, so that the restarted mode
    // has one to go to.
    PlugCamera(kSecondCamera, true);
    Start();
    ASSERT_TRUE(WaitForFrame());
    ASSERT_EQ(CurrentCamera().toStdString(), kDocumentCameraPath);

    PlugCamera(kDocumentCameraPath, false);
    ASSERT_TRUE(WaitFor([&] { return CurrentCamera().toStdString() == kSecondCamera; }));
    EXPECT_EQ(m_pDlg->m_nDeviceLost, 1);
    EXPECT_TRUE(WaitForFrame());
    EXPECT_TRUE(Is2DReady());
}

TEST_F(MainWindowTest, AFailedCameraIsReleasedOnceAndWaitsForItsReturn)
{
    Start();
    ASSERT_TRUE(WaitForFrame());
    ASSERT_TRUE(CVirtualDevices::FailCamera(kDocumentCameraPath));
    // Waits for the first report only; the count is compared with 1 after another second of
    // events, when repeated reports would have raised it.
    ASSERT_TRUE(WaitFor([&] { return m_pDlg->m_nDeviceLost > 0; }));
    // The restarted mode finds the broken camera still listed but unable to run: it ends
    // without a device instead of reporting it lost over and over.
    ProcessEventsFor(1000);
    EXPECT_EQ(m_pDlg->m_nDeviceLost, 1);
    EXPECT_EQ(m_pDlg->GetModes().GetMode(), 0);
    EXPECT_EQ(m_pDlg->m_engine.HasVideoDevice(), 0);
    EXPECT_TRUE(AllEnabled(*m_pDlg->m_p2DPanel, k2DButtons, false));
    EXPECT_EQ(m_pDlg->m_p2DPanel->GetDlgItemText(1060).toStdString(), "No Device");

    PlugCamera(kDocumentCameraPath, true);
    EXPECT_TRUE(WaitForFrame());
    EXPECT_TRUE(WaitFor([&] { return Is2DReady(); }));
}

TEST_F(MainWindowTest, TheWindowMenuOffersTheModesAndTheAboutBox)
{
    PlugStereoCamera(kStereoCameraPath, true);
    Start();
    // Chooses the item with that text in the menu once it shows, as a user's click would. The
    // menu runs its own loop, so the choice is made from a timer that looks until it is there.
    QTimer chooser;
    chooser.setInterval(50);
    auto choose = [&chooser](const QString& strText) {
        // Drops the handler of the previous choice; otherwise it would fire on the same timer and
        // look for the old text as well.
        chooser.disconnect();
        // The text is captured by copy because choose returns before the timer first fires.
        QObject::connect(&chooser, &QTimer::timeout, [&chooser, strText] {
            auto* pMenu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!pMenu)
                return;
            chooser.stop();
            for (QAction* pAction : pMenu->actions()) {
                if (pAction->text().startsWith(strText)) {
                    QTest::mouseClick(pMenu, Qt::LeftButton, {}, pMenu->actionGeometry(pAction).center());
                    return;
                }
            }
            // Without a matching item the menu is closed, which ends its loop. The test then fails
            // on its expectations instead of hanging in openMenu.
            pMenu->close();
        });
        chooser.start();
    };
    auto openMenu = [this] {
        const QPoint inside(40, 400);   // the empty column left of the picture
        QContextMenuEvent event(QContextMenuEvent::Mouse, inside, m_pDlg->mapToGlobal(inside));
        QApplication::sendEvent(m_pDlg.get(), &event);
        QCoreApplication::processEvents();   // the chosen command arrives posted
    };

    // choose must come before openMenu, which does not return until the menu has closed.
    choose("3D Mode");
    openMenu();
    EXPECT_TRUE(Is3DReady());
    choose("2D Mode");
    openMenu();
    EXPECT_TRUE(Is2DReady());

    QString strAboutTitle;
    QString strAboutText;
    choose("About");
    // The About box is read and closed once it shows, however long the menu takes.
    QTimer aboutCloser;
    aboutCloser.setInterval(50);
    QObject::connect(&aboutCloser, &QTimer::timeout, [&] {
        auto* pAbout = qobject_cast<CDialogBase*>(QApplication::activeModalWidget());
        // The main window is a CDialogBase too, so it is ruled out by address before anything is
        // read or closed.
        if (!pAbout || pAbout == m_pDlg.get())
            return;
        aboutCloser.stop();
        strAboutTitle = pAbout->windowTitle();
        for (const QLabel* pLabel : pAbout->findChildren<QLabel*>())
            strAboutText += pLabel->text();
        QTest::keyClick(pAbout, Qt::Key_Escape);
    });
    aboutCloser.start();
    openMenu();
    // A title shows that the box was read, and the absence of a modal widget that it has closed
    // again.
    EXPECT_TRUE(WaitFor([&] { return !strAboutTitle.isEmpty() && !QApplication::activeModalWidget(); }, 20000));
    EXPECT_EQ(strAboutTitle.toStdString(), "About Talwick");
    // The texts of all labels are joined with nothing between them, so another label with text in
    // the box would break this comparison.
    EXPECT_EQ(strAboutText.toStdString(), "Talwick Version " TALWICK_VERSION);
    EXPECT_TRUE(m_pDlg->isVisible());
}

} // namespace
