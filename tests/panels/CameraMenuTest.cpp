// The "Device" button's camera menu of both panels with two plain cameras and a stereo
// camera between them: what each panel lists and where, and which choices switch cameras.

#include "AppSettings.h"
#include "CaptureEngine.h"
#include "Dialog2D.h"
#include "Dialog3D.h"
#include "Menu.h"
#include "PopupMenuDriver.h"
#include "TestMainWindow.h"
#include "UiTestSupport.h"
#include "VirtualDevices.h"

#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

constexpr const char* kSecondCameraPath = "virtual:document-camera-2";
constexpr const char* kSecondCameraName = "Document camera 2 (virtual)";
constexpr int kDeviceButton = 1031;

enum class EPanel { Panel2D, Panel3D };

class CameraMenu : public testing::Test
{
protected:
    CameraMenu()
    {
        g_pSettings = &m_settings;
        // In this order: plain, stereo, plain.
        PlugCamera(kDocumentCameraPath, false);
        PlugStereoCamera(kStereoCameraPath, false);
        CVirtualDevices::RemoveCamera(kSecondCameraPath);
        PlugCamera(kDocumentCameraPath, true);
        PlugStereoCamera(kStereoCameraPath, true);
        CVirtualDevices::AddCamera(kSecondCameraPath, kSecondCameraName);
    }
    ~CameraMenu() override
    {
        m_pPanel.reset();
        m_engine.ReleasePipeline();
        CVirtualDevices::RemoveCamera(kSecondCameraPath);
        PlugStereoCamera(kStereoCameraPath, true);
        PlugCamera(kDocumentCameraPath, true);
        g_pSettings = nullptr;
    }

    // The panel shown on the screen with room above it for the menu.
    CDialogBase& MakePanel(EPanel ePanel)
    {
        if (ePanel == EPanel::Panel2D) {
            auto pPanel = std::make_unique<CDialog2D>();
            pPanel->Create(nullptr);
            pPanel->SetEngine(&m_engine);
            m_pPanel = std::move(pPanel);
        } else {
            auto pPanel = std::make_unique<CDialog3D>();
            pPanel->Create(nullptr);
            pPanel->SetEngine(&m_engine);
            m_pPanel = std::move(pPanel);
        }
        m_pPanel->move(200, 700);
        m_pPanel->resize(800, 100);
        m_pPanel->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(m_pPanel.get()));
        return *m_pPanel;
    }

    void StartCamera(int nIndex)
    {
        m_engine.CreatePipeline();
        ASSERT_EQ(m_engine.SelectVideoDevice(nIndex), CaptureOk);
        ASSERT_EQ(m_engine.BuildPreview(), CaptureOk);
        m_engine.PlaceVideoWindow(m_mainWindow.m_picture, 0);
        ASSERT_EQ(m_engine.Run(), CaptureOk);
    }

    // Presses the Device button and lets action work on the menu; where the menu opened.
    QPoint OpenMenu(const std::function<void(QMenu&)>& action)
    {
        CPopupMenuDriver driver(action);
        m_pPanel->OnCommand(kDeviceButton);
        EXPECT_TRUE(driver.Opened());
        EXPECT_FALSE(driver.StayedOpen());
        return driver.Position();
    }

    GstElement* Camera() const
    {
        GstElement* pCamera = gst_bin_get_by_name(GST_BIN(m_engine.GetPipeline()), "Video Capture");
        if (pCamera)
            gst_object_unref(pCamera);    // the pipeline keeps it; only its identity is compared
        return pCamera;
    }

    CTemporaryWorkingFolder m_workingFolder;
    CAppSettings m_settings;
    CTestMainWindow m_mainWindow;
    CCaptureEngine m_engine;
    std::unique_ptr<CDialogBase> m_pPanel;
};

TEST_F(CameraMenu, ListsItsCamerasAboveTheButton)
{
    const QString kFirst = QString::fromUtf8(kDocumentCameraName);
    const QString kStereo = QString::fromUtf8(kStereoCameraName);
    const QString kSecond = QString::fromUtf8(kSecondCameraName);
    const struct
    {
        EPanel ePanel;
        int nRunning;
        std::vector<CPopupItem> items;
    } cases[] = {
        {EPanel::Panel2D, 0, {{1, kFirst, true}, {2, kStereo, false}, {3, kSecond, false}}},
        {EPanel::Panel2D, 1, {{1, kFirst, false}, {2, kStereo, true}, {3, kSecond, false}}},
        // Only the stereo camera, with the id of its place among all cameras.
        {EPanel::Panel3D, 1, {{2, kStereo, true}}},
        {EPanel::Panel3D, 2, {{2, kStereo, false}}},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(testing::Message() << (test.ePanel == EPanel::Panel2D ? "2D" : "3D") << " running "
                                        << test.nRunning);
        CDialogBase& panel = MakePanel(test.ePanel);
        StartCamera(test.nRunning);
        std::vector<CPopupItem> items;
        const QPoint position = OpenMenu([&](QMenu& menu) {
            items = PopupItems(menu);
            QTest::keyClick(&menu, Qt::Key_Escape);
        });
        EXPECT_EQ(items, test.items);
        const QPoint button = panel.GetDlgItem(kDeviceButton)->mapToGlobal(QPoint(0, 0));
        const int nListed = static_cast<int>(test.items.size());
        EXPECT_EQ(position, QPoint(button.x(), button.y() - 17 * nListed - 26));
        EXPECT_EQ(m_engine.GetCurrentVideoDevice(), test.nRunning) << "dismissed: nothing changes";
    }
}

TEST_F(CameraMenu, AChoiceSwitchesTheCamera)
{
    const struct
    {
        EPanel ePanel;
        int nRunning;
        int nCommand;
        bool bRightButton;
        int nExpected;      // the camera running afterwards
        bool bNewCamera;    // the camera's source was replaced
    } cases[] = {
        {EPanel::Panel2D, 0, 3, false, 2, true},
        {EPanel::Panel2D, 0, 2, true, 1, true},      // the 2D menu takes the right button too
        {EPanel::Panel2D, 0, 1, false, 0, false},    // the checked camera: nothing happens
        {EPanel::Panel3D, 0, 2, false, 1, true},
        {EPanel::Panel3D, 0, 2, true, 0, false},     // the 3D menu ignores the right button
        {EPanel::Panel3D, 1, 2, false, 1, false},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(testing::Message() << (test.ePanel == EPanel::Panel2D ? "2D" : "3D") << " command "
                                        << test.nCommand << (test.bRightButton ? " right button" : ""));
        MakePanel(test.ePanel);
        StartCamera(test.nRunning);
        GstElement* pCameraBefore = Camera();
        OpenMenu([&](QMenu& menu) {
            if (!test.bRightButton) {
                ChooseCommand(menu, test.nCommand);
                return;
            }
            for (QAction* pAction : menu.actions()) {
                if (CMenu::CommandOf(pAction) == test.nCommand)
                    QTest::mouseClick(&menu, Qt::RightButton, {}, menu.actionGeometry(pAction).center());
            }
            if (menu.isVisible())
                QTest::keyClick(&menu, Qt::Key_Escape);
        });
        EXPECT_EQ(m_engine.GetCurrentVideoDevice(), test.nExpected);
        EXPECT_EQ(Camera() != pCameraBefore, test.bNewCamera);
        GstState state = GST_STATE_NULL;
        gst_element_get_state(m_engine.GetPipeline(), &state, nullptr, 5 * GST_SECOND);
        EXPECT_EQ(state, GST_STATE_PLAYING);
        m_engine.ReleasePipeline();
    }
}

// A camera pulled out while the menu is open moves the cameras behind it up a place: a choice
// that is out of range now, or whose place holds another camera now, is ignored.
TEST_F(CameraMenu, ACameraUnpluggedWhileTheMenuIsOpenIsNotChosen)
{
    const struct
    {
        const char* pszUnplugged;
        int nCommand;
    } cases[] = {
        {kSecondCameraPath, 3},    // the chosen camera itself: out of range
        {kStereoCameraPath, 3},    // one before it: out of range
        {kStereoCameraPath, 2},    // the chosen one, whose place the next camera took
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(testing::Message() << test.pszUnplugged << " command " << test.nCommand);
        MakePanel(EPanel::Panel2D);
        StartCamera(0);
        OpenMenu([&](QMenu& menu) {
            CVirtualDevices::RemoveCamera(test.pszUnplugged);
            CVirtualDevices::RemoveStereoCamera(test.pszUnplugged);
            ChooseCommand(menu, test.nCommand);
        });
        EXPECT_EQ(m_engine.GetCurrentVideoDevice(), 0);
        QString strDisplay, strFriendly;
        m_engine.GetVideoDeviceName(0, strDisplay, strFriendly);
        EXPECT_EQ(strDisplay.toStdString(), kDocumentCameraPath);
        m_engine.ReleasePipeline();
        PlugStereoCamera(kStereoCameraPath, false);
        CVirtualDevices::RemoveCamera(kSecondCameraPath);
        PlugStereoCamera(kStereoCameraPath, true);
        CVirtualDevices::AddCamera(kSecondCameraPath, kSecondCameraName);
    }
}

// Building the 3D menu asks every camera whether it is a stereo camera; the stereo commands
// still act on the camera that runs, not on the last one asked.
TEST_F(CameraMenu, AskingTheCamerasLeavesTheStereoCommandsOnTheRunningCamera)
{
    auto& panel = static_cast<CDialog3D&>(MakePanel(EPanel::Panel3D));
    StartCamera(1);
    ASSERT_TRUE(panel.EnableStereo(true));
    panel.OnCommand(CDialog3D::IDC_UP);
    ASSERT_EQ(ReadStereoProperty(kStereoCameraPath, STEREO_PROP_OFFSET_Y), 1);
    OpenMenu([](QMenu& menu) { QTest::keyClick(&menu, Qt::Key_Escape); });
    panel.OnCommand(CDialog3D::IDC_CENTRE);
    EXPECT_EQ(ReadStereoProperty(kStereoCameraPath, STEREO_PROP_OFFSET_Y), 0);
    EXPECT_EQ(m_settings.offsetY, 0);
}

TEST_F(CameraMenu, WithoutACameraTheMenuOpensEmpty)
{
    PlugCamera(kDocumentCameraPath, false);
    PlugStereoCamera(kStereoCameraPath, false);
    CVirtualDevices::RemoveCamera(kSecondCameraPath);
    CDialogBase& panel = MakePanel(EPanel::Panel2D);
    std::vector<CPopupItem> items{{0, QString(), false}};
    CPopupMenuDriver driver([&](QMenu& menu) {
        items = PopupItems(menu);
        QTest::keyClick(&menu, Qt::Key_Escape);
    });
    panel.OnCommand(kDeviceButton);
    ProcessEventsFor(100);
    EXPECT_TRUE(items.empty() || !driver.Opened());
    EXPECT_EQ(m_engine.HasVideoDevice(), 0);
}

} // namespace
