// Keyboard shortcuts in the real main window: a panel's keys work wherever the focus is in
// the window (the media list too), only on the panel that is shown and only for buttons
// that are shown and enabled; every button names its keys in its tooltip.

#include "MainWindowFixture.h"

#include "AppSettings.h"
#include "CaptureSession.h"
#include "FullScreenBar.h"
#include "FullScreenWindow.h"
#include "MainWindowControls.h"
#include "Resource.h"
#include "VirtualDeviceNames.h"
#include "VirtualDevices.h"

#include <QLabel>
#include <QTest>

#include <chrono>
#include <cmath>

namespace {

TEST_F(MainWindowTest, PanelKeysWorkFromTheMediaList)
{
    Start();
    ASSERT_TRUE(WaitForFrame());
    QWidget* pList = Control(IDC_FILELIST);
    pList->setFocus();

    Press(Qt::Key_Plus, Qt::ShiftModifier, pList);
    ASSERT_TRUE(WaitFor([&] { return std::abs(m_pDlg->m_engine.GetPicture().GetZoom() - 1.25) < 1e-9; }, 3000));
    EXPECT_EQ(m_pDlg->m_p2DPanel->GetDlgItemText(1061), "x1.250000");
    Press(Qt::Key_Minus, Qt::NoModifier, pList);
    ASSERT_TRUE(WaitFor([&] { return std::abs(m_pDlg->m_engine.GetPicture().GetZoom() - 1.0) < 1e-9; }, 3000));

    Press(Qt::Key_F, Qt::NoModifier, pList);
    ASSERT_TRUE(WaitFor([&] { return m_pDlg->m_engine.GetSession().IsFrozen(); }, 3000)) << "F freezes";
    Press(Qt::Key_F, Qt::NoModifier, pList);
    ASSERT_TRUE(WaitFor([&] { return !m_pDlg->m_engine.GetSession().IsFrozen(); }, 3000));
    EXPECT_TRUE(m_pDlg->m_commands.empty()) << "the main window runs none of them itself";
}

TEST_F(MainWindowTest, HiddenAndDisabledButtonsIgnoreTheirKeys)
{
    PlugStereoCamera(kStereoCameraPath, true);
    Start();
    ASSERT_TRUE(WaitForFrame());
    CDialog2D& panel = *m_pDlg->m_p2DPanel;
    QWidget* pZoomIn = panel.GetDlgItem(1034);

    // "0" is the hidden zoom reset's key; "I" the hidden invert's.
    m_pDlg->m_engine.GetPicture().ZoomIn();
    for (const Qt::Key key : {Qt::Key_0, Qt::Key_I})
        Press(key, Qt::NoModifier, pZoomIn);
    ProcessEventsFor(200);
    EXPECT_NEAR(m_pDlg->m_engine.GetPicture().GetZoom(), 1.25, 1e-9);

    panel.EnableControls(false);
    Press(Qt::Key_Plus, Qt::NoModifier, Control(IDC_FILELIST));
    Press(Qt::Key_Plus, Qt::NoModifier, pZoomIn);
    ProcessEventsFor(200);
    EXPECT_NEAR(m_pDlg->m_engine.GetPicture().GetZoom(), 1.25, 1e-9);

    // In 3D mode the hidden 2D panel does not react; the 3D panel's own zoom does.
    panel.EnableControls(true);
    Press(Qt::Key_2, Qt::ControlModifier);
    ASSERT_TRUE(WaitFor([&] { return m_pDlg->m_p3DPanel->isVisible() && Is3DReady(); }));
    const double dZoom = m_pDlg->m_engine.GetPicture().GetZoom();
    Press(Qt::Key_Equal, Qt::NoModifier, Control(IDC_FILELIST));
    ASSERT_TRUE(WaitFor([&] { return m_pDlg->m_engine.GetPicture().GetZoom() > dZoom; }, 3000));
    EXPECT_EQ(m_pDlg->m_p2DPanel->GetDlgItemText(1061), panel.GetDlgItemText(1061)) << "2D label untouched";
}

// F11 from the media list enters full screen; the bar, built by its own code, names its keys
// and takes them, except for its record button, which is never shown; the arrows move the
// magnified picture.
TEST_F(MainWindowTest, TheFullScreenBarTakesItsKeys)
{
    Start();
    ASSERT_TRUE(WaitForFrame());
    Press(Qt::Key_F11, Qt::NoModifier, Control(IDC_FILELIST));
    ASSERT_TRUE(WaitFor([&] { return m_pDlg->m_pFullBar && m_pDlg->m_pFullWindow; }, 3000));
    CFullScreenBar& bar = *m_pDlg->m_pFullBar;
    // The desktop under test is idle for long: the bar must not fade while the keys are pressed.
    bar.SetIdleSource([] { return std::chrono::milliseconds(0); });

    EXPECT_EQ(bar.GetDlgItem(CFullScreenBar::IDC_ZOOMIN)->toolTip(), "Zoom In (+, =)");
    EXPECT_EQ(bar.GetDlgItem(CFullScreenBar::IDC_EXIT)->toolTip(), "EXIT (Esc, F11)");
    EXPECT_EQ(bar.GetDlgItem(CFullScreenBar::IDC_CAPTURE)->accessibleName(), "Capture");

    QWidget* pFreeze = bar.GetDlgItem(CFullScreenBar::IDC_FREEZE);
    Press(Qt::Key_Plus, Qt::NoModifier, pFreeze);
    ASSERT_TRUE(WaitFor([&] { return std::abs(m_pDlg->m_engine.GetPicture().GetZoom() - 1.25) < 1e-9; }, 3000));
    Press(Qt::Key_R, Qt::NoModifier, pFreeze);
    ProcessEventsFor(200);
    EXPECT_FALSE(bar.IsRecording());
    // After a click on the picture the full window has the keys; they still reach the bar.
    Press(Qt::Key_Minus, Qt::NoModifier, m_pDlg->m_pFullWindow);
    ASSERT_TRUE(WaitFor([&] { return std::abs(m_pDlg->m_engine.GetPicture().GetZoom() - 1.0) < 1e-9; }, 3000));

    // The arrows move the magnified picture from the bar and the picture alike, Home centres it.
    for (int n = 0; n < 4; ++n)
        m_pDlg->m_engine.GetPicture().ZoomIn();
    const struct
    {
        QWidget* pTarget;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        double dCentreX, dCentreY;
    } panKeys[] = {
        {pFreeze, Qt::Key_Right, Qt::NoModifier, 0.55, 0.5},
        {m_pDlg->m_pFullWindow, Qt::Key_Down, Qt::NoModifier, 0.55, 0.55},
        {m_pDlg->m_pFullWindow, Qt::Key_Left, Qt::ShiftModifier, 0.5, 0.55},
        {pFreeze, Qt::Key_Up, Qt::ShiftModifier, 0.5, 0.5},
        {pFreeze, Qt::Key_Up, Qt::NoModifier, 0.5, 0.45},
        {m_pDlg->m_pFullWindow, Qt::Key_Home, Qt::NoModifier, 0.5, 0.5},
    };
    for (const auto& k : panKeys) {
        Press(k.key, k.modifiers, k.pTarget);
        const CZoomView view = m_pDlg->m_engine.GetView();
        EXPECT_DOUBLE_EQ(view.dCentreX, k.dCentreX) << k.key;
        EXPECT_DOUBLE_EQ(view.dCentreY, k.dCentreY) << k.key;
    }

    Press(Qt::Key_F11, Qt::NoModifier, pFreeze);
    EXPECT_TRUE(WaitFor([&] { return !m_pDlg->m_pFullBar && !m_pDlg->m_pFullWindow; }, 5000));
}

// In 3D mode Shift with an arrow moves the eyes wherever the focus is in the window; the
// plain arrows stay the media list's own.
TEST_F(MainWindowTest, ShiftArrowsMoveTheEyesFromTheMediaList)
{
    PlugStereoCamera(kStereoCameraPath, true);
    Start();
    ASSERT_TRUE(WaitForFrame());
    Press(Qt::Key_2, Qt::ControlModifier);
    ASSERT_TRUE(WaitFor([&] { return m_pDlg->m_p3DPanel->isVisible() && Is3DReady(); }));
    QWidget* pList = Control(IDC_FILELIST);
    pList->setFocus();
    const int nStartX = g_pSettings->offsetX;
    const int nStartY = g_pSettings->offsetY;

    const struct
    {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int nExpectedX;   // from the start
        int nExpectedY;
    } kSteps[] = {
        {Qt::Key_Right, Qt::ShiftModifier, 1, 0},
        {Qt::Key_Right, Qt::ShiftModifier, 2, 0},
        {Qt::Key_Up, Qt::ShiftModifier, 2, 1},
        {Qt::Key_Right, Qt::NoModifier, 2, 1},   // the list's
        {Qt::Key_Down, Qt::NoModifier, 2, 1},
        {Qt::Key_Left, Qt::ShiftModifier, 1, 1},
        {Qt::Key_Down, Qt::ShiftModifier | Qt::KeypadModifier, 1, 0},
    };
    for (const auto& step : kSteps) {
        Press(step.key, step.modifiers, pList);
        ProcessEventsFor(100);
        EXPECT_EQ(g_pSettings->offsetX - nStartX, step.nExpectedX) << step.key << " " << step.modifiers.toInt();
        EXPECT_EQ(g_pSettings->offsetY - nStartY, step.nExpectedY) << step.key << " " << step.modifiers.toInt();
        EXPECT_EQ(ReadStereoProperty(kStereoCameraPath, STEREO_PROP_OFFSET_X), g_pSettings->offsetX);
    }
}

TEST_F(MainWindowTest, ButtonsAreNamedWithTheirKeys)
{
    Start();
    const struct
    {
        const CDialogBase* pDialog;
        int nId;
        const char* pszName;
        const char* pszToolTip;
    } kCases[] = {
        {m_pDlg->m_p2DPanel.get(), 1034, "Zoom In", "Zoom In (+, =)"},
        {m_pDlg->m_p2DPanel.get(), 1037, "Freeze", "Freeze (F)"},
        {m_pDlg->m_p2DPanel.get(), 1000, "Full Screen", "Full Screen (F11)"},
        // Captioned "Freeze", but it records.
        {m_pDlg->m_p3DPanel.get(), 1048, "Record", "Record (R)"},
        {m_pDlg->m_p3DPanel.get(), 1033, "Up", "Up (Up arrow, Shift+Up arrow)"},
        {m_pDlg->m_p3DPanel.get(), 1034, "Right", "Right (Right arrow, Shift+Right arrow)"},
        {m_pDlg->m_p3DPanel.get(), 1045, "Camera Settings", "Camera Settings"},
        // Both captioned "Mode", and the zoom resets "Full": each is named for what it does.
        {m_pDlg->m_p2DPanel.get(), 1071, "Contrast", "Contrast (C)"},
        {m_pDlg->m_p3DPanel.get(), 1042, "Zoom to Actual Size", "Zoom to Actual Size (0)"},
        {m_pDlg->m_p3DPanel.get(), 1038, "Capture", "Capture (S)"},
        {m_pDlg.get(), 1027, "3D", "3D (Ctrl+2)"},
        {m_pDlg.get(), 1057, "Browse", "Browse"},
    };
    for (const auto& c : kCases) {
        const QWidget* pButton = c.pDialog->GetDlgItem(c.nId);
        ASSERT_NE(pButton, nullptr) << c.nId;
        EXPECT_EQ(pButton->accessibleName(), c.pszName) << c.nId;
        EXPECT_EQ(pButton->toolTip(), c.pszToolTip) << c.nId;
    }
}

} // namespace
