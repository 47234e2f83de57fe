// The 3D panel: skins, layout, the controls it switches, the record clock, the keys, and the
// stereo operations over the stereo camera control component with the virtual cameras.

#include "AppSettings.h"
#include "CaptureEngine.h"
#include "Dialog3D.h"
#include "SkinLibrary.h"
#include "TestMainWindow.h"
#include "UiTestSupport.h"
#include "VirtualDevices.h"

#include <QTest>

#include <gtest/gtest.h>

#include <vector>

namespace {

// The fixture publishes its own settings through g_pSettings and plugs in a plain and a stereo
// virtual camera; each test then creates its panel on top of that. The stereo tests hand the
// engine to the panel, select a camera by name and call the panel. They then read the properties
// back by the camera's path, so they check what reached the device and not what the panel reports.
// Settings have to be filled in before the call that uses them: before Create for the mode button,
// before EnableStereo for mode, colour and offsets.
constexpr int kZoomButtons[] = {1041, 1042, 1040};

// A 3D panel that records the commands it is sent.
class CRecording3D : public CDialog3D
{
public:
    void OnCommand(int nId) override
    {
        // The id is noted before the base class acts, so a command counts even when it has no
        // effect, as the offsets do here without an engine. Forwarding keeps the panel's normal
        // behaviour.
        m_commands.push_back(nId);
        CDialog3D::OnCommand(nId);
    }

    std::vector<int> m_commands;
};

class Dialog3DTest : public testing::Test
{
protected:
    // g_pSettings points at a member of the fixture, so it is valid before any test body creates a
    // panel.
    Dialog3DTest()
    {
        g_pSettings = &m_settings;
        PlugCamera(kDocumentCameraPath, true);
        PlugStereoCamera(kStereoCameraPath, true);
    }
    // The panels are locals of the test bodies and are gone by now. The global is cleared here
    // because m_settings is destroyed right after this body.
    ~Dialog3DTest() override
    {
        m_engine.ReleasePipeline();
        g_pSettings = nullptr;
    }

    // Looks the camera up by name, so tests do not depend on the enumeration order. It may be
    // called again to change cameras. A failed ASSERT leaves only this helper: the calling test
    // records the failure but runs on.
    void OpenCamera(const char* pszName)
    {
        m_engine.CreatePipeline();
        ASSERT_EQ(m_engine.SelectVideoDevice(IndexOfCamera(m_engine, pszName)), CaptureOk);
    }

    // Members are destroyed in reverse order, so the folder and the settings outlast the engine.
    CTemporaryWorkingFolder m_workingFolder;
    CAppSettings m_settings;
    CCaptureEngine m_engine;
};

TEST_F(Dialog3DTest, SkinsTextsAndLayout)
{
    CDialog3D panel;
    ASSERT_TRUE(panel.Create(nullptr));
    panel.show();
    const struct
    {
        int nId;
        const char* pszSkin;
        const char* pszText;
    } skins[] = {
        {1062, "TabDialogFrame", nullptr},
        {1045, "ButtonSetting", "Mode"},
        {1032, "ButtonFull", "Full Screen"},
        {1030, "ButtonPin", "Resolution Setting"},
        {1031, "ButtonDev", "Device"},
        {1048, "ButtonRecord", "Freeze"},
        {1038, "ButtonCapture", "Capture"},
        {1041, "ButtonZoomin", "Zoom In"},
        {1040, "ButtonZoomout", "Zoom Out"},
        {1042, "ButtonZoomfull", "Full"},
        {1047, "Button3DMode", "3D Mode"},
        {1049, "Button3DSwitch", "Left/Right Eye Exchange"},
        {1033, "ButtonUp", nullptr},
        {1036, "ButtonDown", nullptr},
        {1035, "ButtonLeft", nullptr},
        {1034, "ButtonRight", nullptr},
        {1050, "ButtonCenter", nullptr},
    };
    for (const auto& control : skins) {
        EXPECT_EQ(SkinGetControlSkin(panel.GetDlgItem(control.nId)).toStdString(), control.pszSkin) << control.nId;
        // The frame, the four arrows and the centre button carry a null text here and are checked
        // for their skin only.
        if (control.pszText) {
            EXPECT_EQ(panel.GetDlgItemText(control.nId).toStdString(), control.pszText) << control.nId;
        }
    }

    // The record, capture, clock and zoom controls are measured from the right edge. At 789 the
    // record button 1048 starts at x 589, and the three zoom buttons share x 745 with tops 19
    // apart.
    const int W = 789;
    panel.resize(W, 100);
    const struct
    {
        int nId;
        QRect place;
    } layout[] = {
        {1062, {0, 0, W, 100}},          {1032, {10, 33, 40, 25}},       {1031, {50, 33, 40, 25}},
        {1045, {10, 59, 40, 25}},        {1030, {50, 59, 40, 25}},       {1047, {110, 34, 50, 25}},
        {1049, {110, 60, 50, 25}},       {1051, {20, 10, 180, 20}},      {1035, {179, 51, 14, 14}},
        {1034, {211, 51, 14, 14}},       {1033, {195, 35, 14, 14}},      {1036, {195, 69, 14, 14}},
        {1050, {194, 50, 17, 17}},       {1048, {W - 200, 34, 52, 52}},  {1038, {W - 128, 34, 52, 52}},
        {1052, {W - 170, 10, 160, 20}},  {1041, {W - 44, 33, 34, 16}},   {1042, {W - 44, 52, 34, 16}},
        {1040, {W - 44, 71, 34, 16}},
    };
    for (const auto& control : layout)
        EXPECT_EQ(panel.GetDlgItem(control.nId)->geometry(), control.place) << control.nId;
}

TEST_F(Dialog3DTest, EnableControlsSwitchesAllSixteenButtons)
{
    CDialog3D panel;
    ASSERT_TRUE(panel.Create(nullptr));
    for (const bool bEnable : {false, true}) {
        // The result is true for disabling as well: it reports success, not the new state.
        EXPECT_TRUE(panel.EnableControls(bEnable));
        for (const int nId : {1030, 1031, 1032, 1047, 1048, 1038, 1041, 1042, 1040, 1049, 1033, 1035, 1034, 1036,
                              1045, 1050})
            EXPECT_EQ(panel.GetDlgItem(nId)->isEnabled(), bEnable) << nId;
    }
}

TEST_F(Dialog3DTest, ModeButtonFollowsTheSetting)
{
    for (const int nShow : {0, 1}) {
        // The setting is changed before Create and every round uses a new panel, because the
        // button's state is read directly after creation.
        m_settings.m_bShow3DModeButton = nShow;
        CDialog3D panel;
        ASSERT_TRUE(panel.Create(nullptr));
        EXPECT_EQ(panel.GetDlgItem(1047)->isHidden(), nShow == 0) << nShow;
    }
}

TEST_F(Dialog3DTest, RecordClockAndStatusWithoutARecordingOrCamera)
{
    CDialog3D panel;
    ASSERT_TRUE(panel.Create(nullptr));
    EXPECT_EQ(panel.GetDlgItemText(1052).toStdString(), "00:00:00") << "the template's text until the first update";
    EXPECT_TRUE(panel.UpdateRecordClock());
    // The spaces around the colons distinguish the updated clock from the template's text, so this
    // shows that the update wrote to the control even with no engine set.
    EXPECT_EQ(panel.GetDlgItemText(1052).toStdString(), "00 : 00 : 00");
    panel.SetEngine(&m_engine);
    EXPECT_TRUE(panel.UpdateStatusText());
    EXPECT_EQ(panel.GetDlgItemText(1051).toStdString(), "No Device");
}

TEST_F(Dialog3DTest, ArrowKeysSendTheOffsetCommandsAndEscapeDoesNothing)
{
    CRecording3D panel;
    ASSERT_TRUE(panel.Create(nullptr));
    panel.show();
    // The keys go to a focused child button, not to the panel itself, so the panel has to pick
    // them up from its controls.
    QWidget* pFocus = panel.GetDlgItem(1038);
    pFocus->setFocus();
    for (const Qt::Key key : {Qt::Key_Down, Qt::Key_Up, Qt::Key_Left, Qt::Key_Right, Qt::Key_Escape, Qt::Key_Return})
        QTest::keyClick(pFocus, key);
    // Six keys give four commands: Escape and Return add none, and Return does not press the
    // focused capture button 1038.
    EXPECT_EQ(panel.m_commands, (std::vector<int>{1036, 1033, 1035, 1034}));
    EXPECT_TRUE(panel.isVisible());

    // With Shift they are the keyboard table's shortcuts, here too: each moves the eyes once.
    panel.m_commands.clear();
    for (const Qt::Key key : {Qt::Key_Down, Qt::Key_Up, Qt::Key_Left, Qt::Key_Right})
        QTest::keyClick(pFocus, key, Qt::ShiftModifier);
    // The shortcuts may arrive later than the key clicks, hence the wait for four commands. The
    // extra 100 ms lets a doubled command turn up, which the exact comparison would then catch.
    EXPECT_TRUE(WaitFor([&] { return panel.m_commands.size() >= 4; }, 3000));
    ProcessEventsFor(100);
    EXPECT_EQ(panel.m_commands, (std::vector<int>{1036, 1033, 1035, 1034}));
}

TEST_F(Dialog3DTest, OnlyTheStereoCameraIsStereo)
{
    CDialog3D panel;
    ASSERT_TRUE(panel.Create(nullptr));
    const int nCount = m_engine.EnumVideoDevices();
    ASSERT_GE(nCount, 2);
    EXPECT_FALSE(panel.IsStereoCamera(0)) << "no engine yet";
    panel.SetEngine(&m_engine);
    const int nStereo = IndexOfCamera(m_engine, kStereoCameraName);
    ASSERT_GE(nStereo, 0);
    for (int i = 0; i < nCount; ++i)
        EXPECT_EQ(panel.IsStereoCamera(i), i == nStereo) << i;
    // -1 and nCount lie one step outside either end of the valid range: with two cameras, 0 and 1
    // are valid and 2 must give false.
    EXPECT_FALSE(panel.IsStereoCamera(-1));
    EXPECT_FALSE(panel.IsStereoCamera(nCount));
    EXPECT_FALSE(panel.IsCurrentCameraStereo()) << "no camera selected";
    OpenCamera(kStereoCameraName);
    EXPECT_TRUE(panel.IsCurrentCameraStereo());
    // The engine is not set again: the panel has to follow whichever camera the engine has
    // selected now.
    OpenCamera(kDocumentCameraName);
    EXPECT_FALSE(panel.IsCurrentCameraStereo());
}

TEST_F(Dialog3DTest, EnableStereoRestoresTheStoredValuesAndFollowsTheMode)
{
    CTestMainWindow mainWindow;
    CDialog3D panel;
    ASSERT_TRUE(panel.Create(nullptr));
    panel.SetEngine(&m_engine);
    OpenCamera(kStereoCameraName);

    // The order of the rows matters. Mode 0 follows mode 2, so its zoom buttons are expected off
    // only because the polarised row left them off; the last row shows that mode 3 turns them on
    // again.
    const struct
    {
        int nStoredMode;
        int nPlacement;       // -1: left as it was
        bool bZoomEnabled;
    } cases[] = {
        {3, 0, true},
        {2, 2, false},
        {0, -1, false},       // neither polarised nor anaglyph: zoom and placement stay
        {3, 0, true},
    };
    for (const auto& test : cases) {
        m_settings.m_nDefault3DMode = test.nStoredMode;
        m_settings.m_n3DColor = 2;
        m_settings.offsetX = 5;
        m_settings.offsetY = -3;
        // Taken before the call, so that a row with placement -1 can be compared with the value
        // the previous row left behind.
        const int nPlacementBefore = mainWindow.m_nPlacementMode;
        ASSERT_TRUE(panel.EnableStereo(true)) << test.nStoredMode;
        const std::string sPath = kStereoCameraPath;
        EXPECT_EQ(ReadStereoProperty(sPath, STEREO_PROP_ENABLE), 1);
        EXPECT_EQ(ReadStereoProperty(sPath, STEREO_PROP_MODE), test.nStoredMode);
        EXPECT_EQ(ReadStereoProperty(sPath, STEREO_PROP_COLOUR), 2);
        EXPECT_EQ(ReadStereoProperty(sPath, STEREO_PROP_OFFSET_X), 5);
        EXPECT_EQ(ReadStereoProperty(sPath, STEREO_PROP_OFFSET_Y), -3);
        EXPECT_EQ(mainWindow.m_nPlacementMode, test.nPlacement < 0 ? nPlacementBefore : test.nPlacement);
        for (const int nId : kZoomButtons)
            EXPECT_EQ(panel.GetDlgItem(nId)->isEnabled(), test.bZoomEnabled) << nId << " mode " << test.nStoredMode;

        // -7 is none of the stored values, so the checks below can pass only if SyncStereoMode
        // really wrote both outputs. The mode comes back twice, as the result and through the
        // first pointer.
        int nMode = -7;
        int nColour = -7;
        EXPECT_EQ(panel.SyncStereoMode(&nMode, &nColour), test.nStoredMode);
        EXPECT_EQ(nMode, test.nStoredMode);
        EXPECT_EQ(nColour, 2);
    }

    EXPECT_TRUE(panel.EnableStereo(false));
    EXPECT_EQ(ReadStereoProperty(kStereoCameraPath, STEREO_PROP_ENABLE), 0);

    OpenCamera(kDocumentCameraName);
    EXPECT_FALSE(panel.EnableStereo(true)) << "a plain camera";
}

TEST_F(Dialog3DTest, SyncWithoutAnAttachedCameraLeavesTheOutputsAlone)
{
    CDialog3D panel;
    ASSERT_TRUE(panel.Create(nullptr));
    // 9 is a marker: with no engine set, the call must return -1 and leave both variables as they
    // were.
    int nMode = 9;
    int nColour = 9;
    EXPECT_EQ(panel.SyncStereoMode(&nMode, &nColour), -1);
    EXPECT_EQ(nMode, 9);
    EXPECT_EQ(nColour, 9);
}

TEST_F(Dialog3DTest, DestroyingThePanelSwitchesStereoOff)
{
    CDialog3D panel;
    ASSERT_TRUE(panel.Create(nullptr));
    panel.SetEngine(&m_engine);
    OpenCamera(kStereoCameraName);
    ASSERT_TRUE(panel.EnableStereo(true));
    // Confirms that stereo is on first, so the 0 read afterwards can be put down to DestroyWindow.
    // The camera is still selected at that point; the fixture releases the pipeline later.
    ASSERT_EQ(ReadStereoProperty(kStereoCameraPath, STEREO_PROP_ENABLE), 1);
    panel.DestroyWindow();
    EXPECT_EQ(ReadStereoProperty(kStereoCameraPath, STEREO_PROP_ENABLE), 0);
}

} // namespace
