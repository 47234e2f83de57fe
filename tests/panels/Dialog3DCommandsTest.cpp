// The 3D panel's commands over the running virtual stereo camera: the 3D mode menu and what
// its items write and show, the offsets, the eye exchange, the recording with its buttons and
// its file, zoom, snapshot and full screen.

#include "AppSettings.h"
#include "CaptureEngine.h"
#include "Dialog3D.h"
#include "MediaProbe.h"
#include "PictureStateNotice.h"
#include "PopupMenuDriver.h"
#include "SkinLibrary.h"
#include "TestMainWindow.h"
#include "UiTestSupport.h"
#include "UserNotice.h"
#include "VirtualDevices.h"

#include <QDir>
#include <QTest>
#include <QTranslator>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr int kZoomButtons[] = {1041, 1042, 1040};
constexpr int kAllButtons[] = {1030, 1031, 1032, 1047, 1048, 1038, 1041, 1042,
                               1040, 1049, 1033, 1035, 1034, 1036, 1045, 1050};

// One frame of the preview, top row first, as rows of BGR bytes.
struct CFrame
{
    int nWidth = 0;
    int nHeight = 0;
    std::vector<std::string> rows;
};

class Dialog3DCommands : public testing::Test
{
protected:
    Dialog3DCommands()
    {
        g_pSettings = &m_settings;
        m_settings.folder = m_workingFolder.Path().toStdString();
        m_settings.m_nDefault3DMode = 3;
        m_settings.m_n3DColor = 0;
        PlugCamera(kDocumentCameraPath, true);
        PlugStereoCamera(kStereoCameraPath, true);
    }
    ~Dialog3DCommands() override
    {
        m_panel.DestroyWindow();
        m_engine.ReleasePipeline();
        g_pSettings = nullptr;
    }

    // The panel on the screen, over the camera with that name running at 640 x 480, its
    // stereo processing on as the mode controller leaves it.
    void Start(const char* pszCamera = kStereoCameraName)
    {
        ASSERT_TRUE(m_panel.Create(nullptr));
        m_panel.SetEngine(&m_engine);
        m_panel.move(200, 700);
        m_panel.resize(800, 100);
        m_panel.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_panel));
        ASSERT_EQ(StartTestPreview(m_engine, pszCamera, m_mainWindow.m_picture), CaptureOk);
        ASSERT_TRUE(WaitFor([this] { return static_cast<bool>(m_engine.GetFrames().CopyCurrentFrame()); }));
        m_panel.EnableStereo(true);
        m_panel.EnableControls(true);
    }

    CFrame Frame()
    {
        CFrame frame;
        BitmapInfoHeader header;
        const CFrameBlock block = m_engine.GetFrames().CopyCurrentFrame();
        if (!block || m_engine.GetFrameFormat(frame.nWidth, frame.nHeight, header) != CaptureOk)
            return {};
        const int nStride = (frame.nWidth * 3 + 3) / 4 * 4;
        if (block.nSize < static_cast<long>(nStride) * frame.nHeight)
            return {};
        // The block holds the bottom row first.
        for (int y = frame.nHeight - 1; y >= 0; --y)
            frame.rows.emplace_back(reinterpret_cast<const char*>(block.pBytes.get()) + y * nStride,
                                    static_cast<size_t>(frame.nWidth * 3));
        return frame;
    }

    // Presses the 3D mode button; the menu's items are read, then act chooses.
    std::vector<CPopupItem> OpenModeMenu(const std::function<void(QMenu&)>& act, QPoint* pPosition = nullptr)
    {
        std::vector<CPopupItem> items;
        CPopupMenuDriver driver([&](QMenu& menu) {
            items = PopupItems(menu);
            act(menu);
        });
        m_panel.OnCommand(1047);
        EXPECT_TRUE(driver.Opened());
        EXPECT_FALSE(driver.StayedOpen());
        if (pPosition)
            *pPosition = driver.Position();
        // The chosen item arrives as a posted command.
        QCoreApplication::processEvents();
        return items;
    }

    std::optional<std::int32_t> Property(std::uint32_t nProperty)
    {
        return ReadStereoProperty(kStereoCameraPath, nProperty);
    }

    CTemporaryWorkingFolder m_workingFolder;
    CAppSettings m_settings;
    CTestMainWindow m_mainWindow{true};
    CCaptureEngine m_engine;
    CDialog3D m_panel;
};

TEST_F(Dialog3DCommands, ModeMenuChecksTheModeInForceAndItsItemsWriteCameraAndSettings)
{
    Start();
    const struct
    {
        int nChosen;
        int nMode;
        int nColour;    // colour pair of camera and settings afterwards
    } steps[] = {
        {32780, 2, 0},  // polarised keeps the colour pair
        {32776, 3, 2},  {32777, 3, 1}, {32778, 3, 3}, {32779, 3, 4},
        {32780, 2, 4},  {32775, 3, 0},
    };
    int nChecked = 32775;   // stored mode 3, colour 0
    for (const auto& step : steps) {
        SCOPED_TRACE(testing::Message() << "choosing " << step.nChosen);
        QPoint position;
        const std::vector<CPopupItem> items = OpenModeMenu([&](QMenu& menu) { ChooseCommand(menu, step.nChosen); },
                                                           &position);
        const std::vector<CPopupItem> expected = {
            {32775, QStringLiteral("Colour pair: red/cyan"), nChecked == 32775},
            {32776, QStringLiteral("Colour pair: red/blue"), nChecked == 32776},
            {32777, QStringLiteral("Colour pair: red/green"), nChecked == 32777},
            {32778, QStringLiteral("Colour pair: green/magenta"), nChecked == 32778},
            {32779, QStringLiteral("Colour pair: yellow/blue"), nChecked == 32779},
            {32780, QStringLiteral("Polarised"), nChecked == 32780},
        };
        EXPECT_EQ(items, expected);
        const QPoint button = m_panel.GetDlgItem(1047)->mapToGlobal(QPoint(0, 0));
        EXPECT_EQ(position, QPoint(button.x(), button.y() - 145));

        EXPECT_EQ(m_settings.m_nDefault3DMode, step.nMode);
        EXPECT_EQ(m_settings.m_n3DColor, step.nColour);
        EXPECT_EQ(Property(STEREO_PROP_MODE), step.nMode);
        EXPECT_EQ(Property(STEREO_PROP_COLOUR), step.nColour);
        const bool bPolarised = step.nMode == 2;
        for (const int nId : kZoomButtons)
            EXPECT_EQ(m_panel.GetDlgItem(nId)->isEnabled(), !bPolarised) << nId;
        EXPECT_EQ(m_mainWindow.m_nPlacementMode, bPolarised ? 2 : 0);
        nChecked = step.nChosen;
    }
}

// With the Chinese translation that the build puts beside the program, the mode menu shows
// the Chinese captions; the checked item is still the mode in force.
TEST_F(Dialog3DCommands, ModeMenuShowsTheChineseCaptionsUnderTheChineseTranslation)
{
    QTranslator chinese;
    ASSERT_TRUE(chinese.load(QStringLiteral("talwick_zh_CN"), QCoreApplication::applicationDirPath()))
        << "talwick_zh_CN.qm is not built beside the program";
    ASSERT_TRUE(QCoreApplication::installTranslator(&chinese));
    Start();
    const std::vector<CPopupItem> items = OpenModeMenu([](QMenu& menu) { menu.close(); });
    QCoreApplication::removeTranslator(&chinese);
    const std::vector<CPopupItem> expected = {
        {32775, QStringLiteral("偏色-红青"), true},
        {32776, QStringLiteral("偏色-红蓝"), false},
        {32777, QStringLiteral("偏色-红绿"), false},
        {32778, QStringLiteral("偏色-绿品红"), false},
        {32779, QStringLiteral("偏色-黄蓝"), false},
        {32780, QStringLiteral("偏振模式"), false},
    };
    EXPECT_EQ(items, expected);
}

TEST_F(Dialog3DCommands, PolarisedFramesInterleaveTheEyesAndAnaglyphFramesMixTheirColours)
{
    Start();
    m_panel.EnableStereo(false);
    CFrame plain;    // the left eye alone
    ASSERT_TRUE(WaitFor([&] {
        plain = Frame();
        return plain.nWidth == 640 && plain.nHeight == 480;
    }));
    ProcessEventsFor(200);
    plain = Frame();
    m_panel.EnableStereo(true);

    // The camera draws a moving reading line over a few rows: those are let pass.
    // Rows of one parity are the left eye's, and the other rows show the right eye.
    m_panel.OnCommand(32780);
    EXPECT_TRUE(WaitFor([&] {
        const CFrame frame = Frame();
        if (frame.rows.size() != plain.rows.size())
            return false;
        int nSame[2] = {0, 0};
        for (size_t y = 0; y < frame.rows.size(); ++y)
            nSame[y % 2] += frame.rows[y] == plain.rows[y];
        const int nRowsEach = static_cast<int>(frame.rows.size() / 2);
        const auto Interleaved = [nRowsEach](int nLeft, int nRight) {
            return nLeft >= nRowsEach - 4 && nRight < nRowsEach / 2;
        };
        return Interleaved(nSame[0], nSame[1]) || Interleaved(nSame[1], nSame[0]);
    })) << "line-interleaved";

    // Red-cyan: red from the left eye, green and blue from the right one.
    m_panel.OnCommand(32775);
    EXPECT_TRUE(WaitFor([&] {
        const CFrame frame = Frame();
        if (frame.rows.size() != plain.rows.size())
            return false;
        long nOtherRed = 0;
        long nOtherBlueGreen = 0;
        for (size_t y = 0; y < frame.rows.size(); ++y) {
            const std::string& row = frame.rows[y];
            for (size_t i = 0; i < row.size(); i += 3) {
                nOtherRed += row[i + 2] != plain.rows[y][i + 2];
                nOtherBlueGreen += row[i] != plain.rows[y][i] || row[i + 1] != plain.rows[y][i + 1];
            }
        }
        // Two rows of reading line in each frame; the eyes differ all over the page.
        return nOtherRed <= 4 * frame.nWidth && nOtherBlueGreen > frame.nWidth * frame.nHeight / 4;
})) << "red-cyan anaglyph";
}

TEST_F(Dialog3DCommands, OffsetsAndCentreWriteTheSettingsAlsoWithoutTheModeButton)
{
    m_settings.m_bShow3DModeButton = 0;
    Start();
    ASSERT_TRUE(m_panel.GetDlgItem(1047)->isHidden());
    ASSERT_EQ(Property(STEREO_PROP_OFFSET_Y), 0);
    const struct
    {
        int nCommand;
        int nOffsetX;
        int nOffsetY;
    } steps[] = {
        {1033, 0, 1}, {1033, 0, 2}, {1036, 0, 1}, {1034, 1, 1}, {1035, 0, 1}, {1035, -1, 1}, {1050, 0, 0},
    };
    for (const auto& step : steps) {
        m_panel.OnCommand(step.nCommand);
        EXPECT_EQ(m_settings.offsetX, step.nOffsetX) << step.nCommand;
        EXPECT_EQ(m_settings.offsetY, step.nOffsetY) << step.nCommand;
        EXPECT_EQ(Property(STEREO_PROP_OFFSET_X), step.nOffsetX) << step.nCommand;
        EXPECT_EQ(Property(STEREO_PROP_OFFSET_Y), step.nOffsetY) << step.nCommand;
    }

    // The arrow keys take the same road.
    QWidget* pFocus = m_panel.GetDlgItem(1038);
    pFocus->setFocus();
    QTest::keyClick(pFocus, Qt::Key_Up);
    QTest::keyClick(pFocus, Qt::Key_Right);
    EXPECT_EQ(m_settings.offsetY, 1);
    EXPECT_EQ(m_settings.offsetX, 1);
    EXPECT_EQ(Property(STEREO_PROP_OFFSET_Y), 1);
}

TEST_F(Dialog3DCommands, EyeExchangeTogglesTheCamerasEyes)
{
    Start();
    ASSERT_EQ(Property(STEREO_PROP_SWAP_EYES), 0);
    m_panel.OnCommand(1049);
    EXPECT_EQ(Property(STEREO_PROP_SWAP_EYES), 1);
    m_panel.OnCommand(1049);
    EXPECT_EQ(Property(STEREO_PROP_SWAP_EYES), 0);
}

TEST_F(Dialog3DCommands, StereoCommandsLeaveAPlainCameraAlone)
{
    Start(kDocumentCameraName);
    const int nSwapped = Property(STEREO_PROP_SWAP_EYES).value_or(-1);
    for (const int nCommand : {1033, 1034, 1049, 32780}) {
        m_panel.OnCommand(nCommand);
        EXPECT_EQ(m_settings.offsetX, 0) << nCommand;
        EXPECT_EQ(m_settings.offsetY, 0) << nCommand;
        EXPECT_EQ(m_settings.m_nDefault3DMode, 3) << nCommand;
    }
    EXPECT_EQ(Property(STEREO_PROP_SWAP_EYES).value_or(-1), nSwapped);
}

TEST_F(Dialog3DCommands, RecordingGivesAPlayableFileAndKeepsOnlyHarmlessButtonsEnabled)
{
    Start();
    m_panel.OnCommand(32780);    // polarised: the zoom buttons are off before the recording
    QWidget* pRecord = m_panel.GetDlgItem(1048);

    m_panel.OnCommand(1048);
    for (const int nId : {1030, 1031, 1038, 1041, 1042, 1040, 1047})
        EXPECT_FALSE(m_panel.GetDlgItem(nId)->isEnabled()) << nId;
    for (const int nId : {1045, 1032, 1048, 1033, 1036, 1035, 1034, 1050, 1049})
        EXPECT_TRUE(m_panel.GetDlgItem(nId)->isEnabled()) << nId;
    EXPECT_EQ(SkinGetControlSkin(pRecord).toStdString(), "ButtonStop");
    EXPECT_TRUE(m_mainWindow.m_added.empty()) << "the list follows the end of a recording";
    // The clock counts, from the template's text on.
    EXPECT_TRUE(WaitFor([&] {
        const QString clock = m_panel.GetDlgItemText(1052);
        return clock.startsWith(QStringLiteral("00 : 00 : 0")) && clock.back().digitValue() >= 2;
    })) << m_panel.GetDlgItemText(1052).toStdString();

    // The stop returns at once; the button comes back when the file is complete.
    m_panel.OnCommand(1048);
    const QString lastTime = m_panel.GetDlgItemText(1052);
    ASSERT_TRUE(WaitFor([&] { return SkinGetControlSkin(pRecord) == QStringLiteral("ButtonRecord"); }, 20000));
    for (const int nId : kAllButtons)
        EXPECT_TRUE(m_panel.GetDlgItem(nId)->isEnabled()) << nId << ", zoom too after a polarised recording";
    ProcessEventsFor(1100);
    EXPECT_EQ(m_panel.GetDlgItemText(1052), lastTime) << "the clock keeps the last time";
    EXPECT_TRUE(WaitFor([this] { return static_cast<bool>(m_engine.GetFrames().CopyCurrentFrame()); })) << "preview again";

    const QStringList files = QDir(m_workingFolder.Path()).entryList(QDir::Files);
    ASSERT_EQ(files.size(), 1) << files.join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(files[0].endsWith(QStringLiteral("_1.asf.wmv"))) << files[0].toStdString();
    const std::string path = m_workingFolder.Path().toStdString() + "/" + files[0].toStdString();
    EXPECT_EQ(m_mainWindow.m_added, std::vector<std::string>{m_settings.folder + "/" + files[0].toStdString()})
        << "the file is added to the list";
    EXPECT_TRUE(m_mainWindow.m_listed.empty());
    const CMediaInfo info = ProbeMediaFile(path);
    ASSERT_TRUE(info.bRead);
    EXPECT_EQ(info.format, "asf");
    const CMediaStream video = info.Stream("video");
    EXPECT_EQ(video.nWidth, 640);
    EXPECT_EQ(video.nHeight, 480);
    // How many frames a busy machine delivers is not the program's to promise: what arrived is
    // in the file at 30 a second at most (the sound may start before the first frame), it
    // decodes with rising time stamps, and lasts no longer than the time the clock counted
    // (whole seconds) and the frames on their way at the stop.
    EXPECT_GT(video.nFrames, 0);
    EXPECT_LE(video.nFrames, info.dDuration * 30.0 + 3.0);
    const int nClockSeconds = lastTime.section(QLatin1Char(':'), -1).trimmed().toInt();
    EXPECT_LE(info.dDuration, nClockSeconds + 2.0) << lastTime.toStdString();
    std::string errors;
    EXPECT_TRUE(DecodesCleanly(path, errors)) << errors;
}

TEST_F(Dialog3DCommands, ZoomSnapshotAndFullScreen)
{
    Start();
    const struct
    {
        int nCommand;
        double dZoom;
    } zoom[] = {{1041, 1.25}, {1041, 1.5}, {1040, 1.25}, {1042, 1.0}, {1040, 1.0}};
    for (const auto& step : zoom) {
        const QString strBefore = CUserNotice::Instance().GetLastText();
        const double dBefore = m_engine.GetPicture().GetZoom();
        m_panel.OnCommand(step.nCommand);
        EXPECT_NEAR(m_engine.GetPicture().GetZoom(), step.dZoom, 0.000001) << step.nCommand;
        // A new factor is told over the picture; a press at the end of the range tells nothing.
        EXPECT_EQ(CUserNotice::Instance().GetLastText(),
                  step.dZoom == dBefore ? strBefore : CPictureModel::ZoomText(step.dZoom)) << step.nCommand;
    }

    m_panel.OnCommand(1038);
    ASSERT_TRUE(WaitFor([this] { return !m_mainWindow.m_added.empty(); }, 20000));
    const QStringList files = QDir(m_workingFolder.Path()).entryList({QStringLiteral("*.jpg")}, QDir::Files);
    ASSERT_EQ(files.size(), 1);
    EXPECT_TRUE(files[0].endsWith(QStringLiteral("_1.jpg"))) << files[0].toStdString();
    EXPECT_EQ(m_mainWindow.m_added, std::vector<std::string>{m_settings.folder + "/" + files[0].toStdString()});

    m_panel.OnCommand(1032);
    EXPECT_EQ(m_mainWindow.m_fullScreenCalls, std::vector<bool>{true});
}

} // namespace
