// The 2D panel: its skins, texts and layout, the controls it switches, its status line.

#include "CaptureEngine.h"
#include "Dialog2D.h"
#include "SkinLibrary.h"
#include "UiTestSupport.h"
#include "VirtualDevices.h"

#include <QRect>

#include <gtest/gtest.h>

namespace {

// Each test builds its own parentless CDialog2D and reads the result back through GetDlgItem and
// GetDlgItemText by control id. Three tests need only the panel; the status test also gives it a
// CCaptureEngine and moves that through no camera, a selected camera and a changed format, calling
// UpdateStatusText after each step. The id list below holds what EnableControls must switch; 1072
// stays out of it because it has to remain disabled either way.
constexpr int kSwitched[] = {1033, 1030, 1031, 1000, 1037, 1032, 1034, 1036, 1035, 1071};

TEST(Dialog2D, SkinsTextsAndInitialStates)
{
    CDialog2D panel;
    ASSERT_TRUE(panel.Create(nullptr));
    const struct
    {
        int nId;
        const char* pszSkin;
        const char* pszText;
    } expected[] = {
        {1054, "TabDialogFrame", nullptr},       {1000, "ButtonFull", "Full Screen"},
        {1031, "ButtonDev", "Device"},           {1071, "ButtonSetting", "Mode"},
        {1034, "ButtonZoomin", "Zoom In"},       {1035, "ButtonZoomout", "Zoom Out"},
        {1032, "ButtonCapture", "Capture"},      {1037, "ButtonRecord", "Freeze"},
        {1036, "ButtonZoomfull", "Full"},        {1030, "ButtonSetting", "Mode"},
        {1033, "ButtonPin", "Resolution Setting"}, {1072, "ButtonPin", "Resolution Setting"},
    };
    for (const auto& control : expected) {
        EXPECT_EQ(SkinGetControlSkin(panel.GetDlgItem(control.nId)).toStdString(), control.pszSkin) << control.nId;
        // The frame 1054 has a null text, so only its skin is compared.
        if (control.pszText) {
            EXPECT_EQ(panel.GetDlgItemText(control.nId).toStdString(), control.pszText) << control.nId;
        }
    }
    EXPECT_FALSE(panel.GetDlgItem(1072)->isEnabled()) << "the invert toggle starts disabled";
    // isHidden() reads a control's own hidden flag, so it works on this panel that is never shown;
    // isVisible() would be false for every child here. 1036, 1030 and 1033 are hidden yet still
    // belong to kSwitched.
    for (const int nHidden : {1036, 1030, 1033, 1072, 1060, 1061})
        EXPECT_TRUE(panel.GetDlgItem(nHidden)->isHidden()) << nHidden;
}

TEST(Dialog2D, LayoutFollowsThePanelWidth)
{
    CDialog2D panel;
    ASSERT_TRUE(panel.Create(nullptr));
    // Qt holds back the resize event of a hidden widget until it is shown, so the panel must be
    // visible before geometry is read straight after resize().
    panel.show();
    // Two widths tell fixed controls from those tied to the right edge: 1037 moves from x 728 to
    // 844, while 1000 stays at 10.
    for (const int nWidth : {789, 905}) {
        panel.resize(nWidth, 100);
        const struct
        {
            int nId;
            QRect place;
        } expected[] = {
            {1054, {0, 0, nWidth, 100}},         {1000, {10, 33, 50, 50}},
            {1031, {90, 33, 50, 50}},            {1071, {170, 33, 50, 50}},
            {1034, {250, 33, 50, 50}},           {1035, {330, 33, 50, 50}},
            {1037, {nWidth - 61, 33, 52, 52}},   {1032, {nWidth - 125, 33, 52, 52}},
            {1060, {20, 10, 180, 20}},           {1061, {nWidth - 45, 10, 37, 20}},
        };
        for (const auto& control : expected)
            EXPECT_EQ(panel.GetDlgItem(control.nId)->geometry(), control.place) << control.nId << " at " << nWidth;
    }
}

TEST(Dialog2D, EnableControlsSwitchesTheCameraButtonsOnly)
{
    CDialog2D panel;
    ASSERT_TRUE(panel.Create(nullptr));
    // Disabling first makes the second round prove a real change back to enabled, and shows that
    // 1072 is not enabled along with the others.
    for (const bool bEnable : {false, true}) {
        EXPECT_TRUE(panel.EnableControls(bEnable));
        for (const int nId : kSwitched)
            EXPECT_EQ(panel.GetDlgItem(nId)->isEnabled(), bEnable) << nId;
        EXPECT_FALSE(panel.GetDlgItem(1072)->isEnabled()) << "the invert toggle is not switched";
    }
}

TEST(Dialog2D, StatusShowsTheCaptureSizeOrNoDevice)
{
    // The camera is plugged in before the first check, so both "No Device" results come from the
    // missing engine or selection and not from an absent camera.
    PlugCamera(kDocumentCameraPath, true);
    CDialog2D panel;
    ASSERT_TRUE(panel.Create(nullptr));
    EXPECT_TRUE(panel.UpdateStatusText());
    EXPECT_EQ(panel.GetDlgItemText(1060).toStdString(), "No Device") << "without an engine";

    CCaptureEngine engine;
    panel.SetEngine(&engine);
    panel.UpdateStatusText();
    EXPECT_EQ(panel.GetDlgItemText(1060).toStdString(), "No Device") << "without a camera";

    engine.CreatePipeline();
    ASSERT_EQ(engine.SelectVideoDevice(0), CaptureOk);
    panel.UpdateStatusText();
    EXPECT_EQ(panel.GetDlgItemText(1060).toStdString(), "1920 * 1080  JPG / ASF");
    engine.SetCaptureFormat(640, 480, 333333);
    panel.UpdateStatusText();
    EXPECT_EQ(panel.GetDlgItemText(1060).toStdString(), "640 * 480  JPG / ASF");
    engine.ReleasePipeline();
}

} // namespace
