// The 2D panel's commands over a running virtual camera: zoom and its label, the contrast
// cycle, the freeze toggle and the snapshot.

#include "AppSettings.h"
#include "CaptureEngine.h"
#include "CaptureSession.h"
#include "Dialog2D.h"
#include "NoticeLabel.h"
#include "PictureStateNotice.h"
#include "ShutterSound.h"
#include "SkinLibrary.h"
#include "TestMainWindow.h"
#include "UiTestSupport.h"
#include "UserNotice.h"
#include "VirtualDevices.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QMap>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

// A panel whose commands can be pressed from the test.
class CPressablePanel : public CDialog2D
{
public:
    // Runs the command handler directly and returns when it does, with no mouse event or button
    // state involved.
    void Press(int nId) { OnCommand(nId); }
};

// Each test gets a fresh settings object, camera, engine and panel. The members are destroyed in
// reverse order, so the panel, which was handed a pointer to the engine, goes before the engine,
// and the settings outlast both.
class Dialog2DCommands : public testing::Test
{
protected:
    Dialog2DCommands()
    {
        // The global is set before the panel is created and points at a member of this fixture, so
        // the destructor has to clear it again.
        g_pSettings = &m_settings;
        m_settings.folder = m_workingFolder.Path().toStdString();
        PlugCamera(kDocumentCameraPath, true);
        m_panel.Create(nullptr);
        m_panel.SetEngine(&m_engine);
    }
    ~Dialog2DCommands() override
    {
        // The destructor body runs before any member is destroyed, so the pipeline is released
        // while m_host, the widget its video was placed in, still exists.
        m_engine.ReleasePipeline();
        g_pSettings = nullptr;
    }

    // An ASSERT that fails in here leaves only this helper; the test that called it goes on with
    // its next line.
    void StartCamera()
    {
        m_engine.CreatePipeline();
        ASSERT_EQ(m_engine.SelectVideoDevice(0), CaptureOk);
        m_engine.SetCaptureFormat(640, 480, 333333);
        ASSERT_EQ(m_engine.BuildPreview(), CaptureOk);
        m_engine.PlaceVideoWindow(&m_host, 0);
        ASSERT_EQ(m_engine.Run(), CaptureOk);
        // Running does not mean that a picture has arrived. The tests read frames straight after
        // this call, and BlackOrWhiteShare would answer 0.0 for an empty one.
        ASSERT_TRUE(WaitFor([this] { return static_cast<bool>(m_engine.GetFrames().CopyCurrentFrame()); }));
    }

    // Brings the factor to dTarget with the picture's own steps from its floor.
    void ZoomTo(double dTarget)
    {
        // The floor depends on the contrast: 1.0 in colour, 1.1 in black-and-white. Any contrast
        // press therefore has to come before this call.
        m_engine.GetPicture().ResetZoom();
        // The small margin keeps a rounding error from adding a step too many. From 1.0 a target
        // of 2.0 passes 1.25, 1.5 and 1.75. ZoomIn stops at 8.0, so a higher target would never
        // end the loop.
        while (m_engine.GetPicture().GetZoom() < dTarget - 0.000001)
            m_engine.GetPicture().ZoomIn();
    }

    // Share of the newest frame's pixels that are pure black or pure white; the zoom after the
    // threshold smooths the edges, so a black-and-white frame stays a little below all of them.
    double BlackOrWhiteShare()
    {
        const CFrameBlock frame = m_engine.GetFrames().CopyCurrentFrame();
        long nPlain = 0;
        // Three bytes are taken as one pixel, and the bound i + 2 leaves out an incomplete one at
        // the end.
        for (long i = 0; i + 2 < frame.nSize; i += 3) {
            const unsigned char* p = frame.pBytes.get() + i;
            nPlain += (p[0] == 0 && p[1] == 0 && p[2] == 0) || (p[0] == 255 && p[1] == 255 && p[2] == 255);
        }
        // An empty frame gives 0.0 instead of a division by zero. That value looks like colour, so
        // a low share means something only once frames arrive.
        return frame.nSize ? static_cast<double>(nPlain) / static_cast<double>(frame.nSize / 3) : 0.0;
    }

    std::string Label() { return m_panel.GetDlgItemText(CDialog2D::IDC_ZOOMLABEL).toStdString(); }

    CTemporaryWorkingFolder m_workingFolder;
    CAppSettings m_settings;
    CTestMainWindow m_mainWindow;
    CCaptureEngine m_engine;
    QWidget m_host;
    CPressablePanel m_panel;
};

TEST_F(Dialog2DCommands, ZoomButtonsAndTheirLabel)
{
    StartCamera();
    const struct
    {
        // One press gives black-and-white, two give it inverted; both raise the zoom floor to 1.1.
        int nContrastPresses;  // presses of the contrast cycle before the zoom
        double dStart;
        int nCommand;
        // The factor and the label are checked apart because they can differ: zooming out from
        // 1.25 in black-and-white ends at 1.1, yet the label reads x1.00.
        double dExpected;
        const char* pszLabel;  // nullptr: the label keeps its text
    } cases[] = {
        {0, 1.0, CDialog2D::IDC_ZOOMOUT, 1.0, "x1.00"},
        {0, 8.0, CDialog2D::IDC_ZOOMIN, 8.0, "x8.000000"},
        {0, 1.0, CDialog2D::IDC_ZOOMIN, 1.25, "x1.250000"},
        {0, 2.0, CDialog2D::IDC_ZOOMOUT, 1.75, "x1.750000"},
        {0, 3.0, CDialog2D::IDC_ZOOMFULL, 1.0, "x1.00"},
        {1, 1.25, CDialog2D::IDC_ZOOMOUT, 1.1, "x1.00"},
        {2, 1.25, CDialog2D::IDC_ZOOMOUT, 1.1, "x1.00"},
        {1, 1.1, CDialog2D::IDC_ZOOMIN, 1.25, "x1.250000"},
        {1, 2.0, CDialog2D::IDC_ZOOMOUT, 1.75, "x1.750000"},
    };
    for (const auto& test : cases) {
        // A new panel for each case keeps label text from carrying over, but all of them drive the
        // same engine and so the same picture.
        CPressablePanel panel;
        ASSERT_TRUE(panel.Create(nullptr));
        panel.SetEngine(&m_engine);
        for (int i = 0; i < test.nContrastPresses; ++i)
            panel.Press(CDialog2D::IDC_CONTRAST);
        ZoomTo(test.dStart);
        panel.Press(test.nCommand);
        // The factor is a double reached in steps, so it is compared with a tolerance and not for
        // equality.
        EXPECT_NEAR(m_engine.GetPicture().GetZoom(), test.dExpected, 0.000001) << test.nCommand << " from " << test.dStart;
        EXPECT_EQ(panel.GetDlgItemText(CDialog2D::IDC_ZOOMLABEL).toStdString(), test.pszLabel)
            << test.nCommand << " from " << test.dStart;
        // Contrast belongs to the engine's picture and would outlive this panel. The cycle is
        // stepped on to its start: two more steps after one press, one more after two.
        while (m_engine.GetPicture().GetContrastStep() != EContrastStep::Colour)
            m_engine.GetPicture().StepContrast();
    }
}

TEST_F(Dialog2DCommands, ZoomOutAtTheBlackAndWhiteFloorDoesNothing)
{
    StartCamera();
    m_panel.Press(CDialog2D::IDC_CONTRAST);
    ZoomTo(1.25);
    // This press still has room: it goes from 1.25 to the floor of 1.1 and writes the label. Only
    // the next one meets the floor.
    m_panel.Press(CDialog2D::IDC_ZOOMOUT);
    ASSERT_EQ(Label(), "x1.00");
    // Writing x1.00 over x1.00 would look the same as not writing at all, so a text the panel
    // would not produce stands in the label before the second press.
    m_panel.SetDlgItemText(CDialog2D::IDC_ZOOMLABEL, QStringLiteral("marker"));
    m_panel.Press(CDialog2D::IDC_ZOOMOUT);
    EXPECT_NEAR(m_engine.GetPicture().GetZoom(), 1.1, 0.000001);
    EXPECT_EQ(Label(), "marker") << "the label is left as it was";
}

TEST_F(Dialog2DCommands, ContrastCycleChangesTheFramesAndComesBack)
{
    StartCamera();
    // Taken before the first press, because that press lifts the factor from 1.0 to 1.1 and the
    // label must not follow it.
    const std::string strLabel = Label();
    const double dColour = BlackOrWhiteShare();
    ASSERT_LT(dColour, 0.5) << "the virtual camera shows a coloured picture";

    m_panel.Press(CDialog2D::IDC_CONTRAST);
    EXPECT_NEAR(m_engine.GetPicture().GetZoom(), 1.1, 0.000001) << "black-and-white starts at 1.1";
    EXPECT_EQ(Label(), strLabel) << "the contrast cycle leaves the label alone";
    // The factor changes within the press, but the frames come later from the running camera, so
    // the picture is polled for.
    EXPECT_TRUE(WaitFor([this] { return BlackOrWhiteShare() > 0.9; })) << BlackOrWhiteShare();
    const CFrameBlock plain = m_engine.GetFrames().CopyCurrentFrame();

    m_panel.Press(CDialog2D::IDC_CONTRAST);
    // The share is high for plain and inverted frames alike, so the bytes are compared too. The
    // sizes are compared first to keep memcmp inside both blocks.
    EXPECT_TRUE(WaitFor([&] {
        const CFrameBlock inverted = m_engine.GetFrames().CopyCurrentFrame();
        return BlackOrWhiteShare() > 0.9 && inverted.nSize == plain.nSize &&
               std::memcmp(inverted.pBytes.get(), plain.pBytes.get(), static_cast<size_t>(plain.nSize)) != 0;
    })) << "inverted black-and-white";

    m_panel.Press(CDialog2D::IDC_CONTRAST);
    EXPECT_NEAR(m_engine.GetPicture().GetZoom(), 1.0, 0.000001) << "1.1 goes back to 1.0 with the colour";
    EXPECT_TRUE(WaitFor([this] { return BlackOrWhiteShare() < 0.5; })) << "colour again";

    // At 2.0 the third step keeps the factor.
    for (int i = 0; i < 2; ++i)
        m_panel.Press(CDialog2D::IDC_CONTRAST);
    // Two presses have led to the inverted step, whose floor is 1.1, so this climbs from there.
    // Only a factor resting on that floor drops to 1.0 with the colour.
    ZoomTo(2.0);
    m_panel.Press(CDialog2D::IDC_CONTRAST);
    EXPECT_NEAR(m_engine.GetPicture().GetZoom(), 2.0, 0.000001);
    EXPECT_TRUE(WaitFor([this] { return BlackOrWhiteShare() < 0.5; })) << "colour again at 2.0";
}

TEST_F(Dialog2DCommands, InvertToggleFlipsTheBlackAndWhiteFrames)
{
    StartCamera();
    m_panel.Press(CDialog2D::IDC_CONTRAST);
    ASSERT_TRUE(WaitFor([this] { return BlackOrWhiteShare() > 0.9; }));
    // The wait above ends with the first frame that qualifies; this lets the picture settle before
    // one frame becomes the reference for both checks below.
    ProcessEventsFor(200);
    const CFrameBlock plain = m_engine.GetFrames().CopyCurrentFrame();
    // Every pure pixel of the plain frame turns into its opposite, and back with a second press.
    const auto Inverted = [&](bool bExpected) {
        const CFrameBlock frame = m_engine.GetFrames().CopyCurrentFrame();
        // Frames of another size cannot be compared byte by byte. They count as not there yet,
        // whichever way is expected, and WaitFor tries again.
        if (frame.nSize != plain.nSize)
            return false;
        long nPure = 0;
        long nFlipped = 0;
        for (long i = 0; i < plain.nSize; ++i) {
            const unsigned char before = plain.pBytes[i];
            // Grey bytes come from smoothed edges and say nothing clear about inversion, so only 0
            // and 255 are counted: 0 has to become 255, and 255 has to become 0.
            if (before != 0 && before != 255)
                continue;
            ++nPure;
            nFlipped += frame.pBytes[i] == 255 - before;
        }
        // A reference without pure bytes would make this 0/0, a NaN that fails both comparisons
        // below; the wait for a share above 0.9 comes first for that reason.
        const double dFlipped = static_cast<double>(nFlipped) / static_cast<double>(nPure);
        // Between 0.1 and 0.9 neither expectation holds, so a half-changed picture cannot pass for
        // either state.
        return bExpected ? dFlipped > 0.9 : dFlipped < 0.1;
    };
    m_panel.Press(CDialog2D::IDC_INVERT);
    EXPECT_TRUE(WaitFor([&] { return Inverted(true); }));
    m_panel.Press(CDialog2D::IDC_INVERT);
    EXPECT_TRUE(WaitFor([&] { return Inverted(false); }));
}

TEST_F(Dialog2DCommands, FreezeTogglesTheLiveFlagAndTheSkin)
{
    StartCamera();
    QWidget* pButton = m_panel.GetDlgItem(CDialog2D::IDC_FREEZE);
    m_panel.Press(CDialog2D::IDC_FREEZE);
    EXPECT_TRUE(m_engine.GetSession().IsFrozen());
    EXPECT_EQ(SkinGetControlSkin(pButton).toStdString(), "ButtonStop");
    // The caption stays the same in both states; the skin alone shows which one holds.
    EXPECT_EQ(m_panel.GetDlgItemText(CDialog2D::IDC_FREEZE).toStdString(), "Freeze");
    m_panel.Press(CDialog2D::IDC_FREEZE);
    EXPECT_FALSE(m_engine.GetSession().IsFrozen());
    EXPECT_EQ(SkinGetControlSkin(pButton).toStdString(), "ButtonRecord");
    EXPECT_EQ(m_panel.GetDlgItemText(CDialog2D::IDC_FREEZE).toStdString(), "Freeze");
}

// A frozen picture holds the frame it froze: turning or mirroring it lets it run again, so that
// the picture shown and saved is the turned one; the freeze button follows.
TEST_F(Dialog2DCommands, TurningOrMirroringAFrozenPictureLetsItRunTurned)
{
    struct CCase
    {
        // These functions take the engine and know nothing of m_panel, so the button can follow
        // only if the panel learns of the change through the engine.
        void (*command)(CCaptureEngine&);
        QSize frame;
        const char* pszTold;
    };
    // The turns add up, so the order matters: the first swaps 640 x 480 to 480 x 640, the mirror
    // keeps that, and the second turn completes a half turn and swaps it back.
    const CCase cases[] = {
        {TurnAndTell, QSize(480, 640), "Turned a quarter clockwise"},
        {MirrorAndTell, QSize(480, 640), "Mirror on"},
        {TurnAndTell, QSize(640, 480), "Turned upside down"},
    };
    StartCamera();
    QWidget* pButton = m_panel.GetDlgItem(CDialog2D::IDC_FREEZE);
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.pszTold);
        // Freeze is a toggle, so this freezes only because the command of the round before left
        // the picture live.
        m_panel.Press(CDialog2D::IDC_FREEZE);
        ASSERT_TRUE(m_engine.GetSession().IsFrozen());
        c.command(m_engine);
        EXPECT_EQ(CUserNotice::Instance().GetLastText().toStdString(), c.pszTold);
        EXPECT_FALSE(m_engine.GetSession().IsFrozen());
        EXPECT_EQ(SkinGetControlSkin(pButton).toStdString(), "ButtonRecord");
        // The notice, the live flag and the skin change within the call, while the new frame size
        // is polled for until the running picture delivers it.
        EXPECT_TRUE(WaitFor([&] {
            int nWidth = 0;
            int nHeight = 0;
            BitmapInfoHeader header{};
            return m_engine.GetFrameFormat(nWidth, nHeight, header) == CaptureOk && QSize(nWidth, nHeight) == c.frame;
        }));
    }
}

TEST_F(Dialog2DCommands, TwoSnapshotsInOneSecondMakeTwoFiles)
{
    StartCamera();
    m_panel.Press(CDialog2D::IDC_CAPTURE);
    m_panel.Press(CDialog2D::IDC_CAPTURE);
    ASSERT_TRUE(WaitFor([this] { return m_mainWindow.m_added.size() == 2; }, 20000));
    // Sorted by name, two files with the same time part are ordered by their counter, which puts
    // _1 first.
    const QStringList files = QDir(m_workingFolder.Path()).entryList({QStringLiteral("*.jpg")}, QDir::Files, QDir::Name);
    ASSERT_EQ(files.size(), 2) << files.join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(files[0].endsWith(QStringLiteral("_1.jpg"))) << files[0].toStdString();
    EXPECT_TRUE(files[1].endsWith(QStringLiteral("_2.jpg"))) << files[1].toStdString();
    const std::vector<std::string> saved{m_settings.folder + "/" + files[0].toStdString(),
                                         m_settings.folder + "/" + files[1].toStdString()};
    EXPECT_EQ(m_mainWindow.m_added, saved) << "the list gets each file, in the order taken";
    EXPECT_TRUE(m_mainWindow.m_listed.empty()) << "without listing the folder again";
}

// The press returns before the file is written; the media list and then the shutter sound
// follow only once the file is complete under its name, in the order the presses came.
TEST_F(Dialog2DCommands, ShutterSoundsOnlyOnceTheFileIsCompleteOnDisk)
{
    StartCamera();
    constexpr int kPresses = 3;
    // The count may already stand above zero from earlier snapshots, so everything below is
    // measured from here.
    const int nSounds = GetShutterSoundCount();
    struct CListing
    {
        int nSoundsBefore = 0;
        QMap<QString, qint64> decodedSizes;    // the snapshots that decode then, with their sizes
    };
    std::vector<CListing> listings;
    // Runs at the moment a file is added to the list and records what the disk holds then and how
    // many sounds have played, for checking after the last press is done.
    m_mainWindow.m_onAdded = [&](const std::string&) {
        CListing listing{GetShutterSoundCount(), {}};
        for (const QFileInfo& file : QDir(m_workingFolder.Path()).entryInfoList({QStringLiteral("*.jpg")}, QDir::Files)) {
            QImageReader reader(file.filePath());
            // Finding a name is not enough: the image has to decode at full size. A failed read
            // gives a null image, whose size does not match.
            if (reader.read().size() == QSize(640, 480))
                listing.decodedSizes.insert(file.fileName(), file.size());
        }
        listings.push_back(listing);
    };

    for (int i = 0; i < kPresses; ++i)
        m_panel.Press(CDialog2D::IDC_CAPTURE);
    // No events are processed between the presses and this line, so a sound played inside the
    // press itself would show up here.
    EXPECT_EQ(GetShutterSoundCount(), nSounds) << "no sound before the event loop heard of a file";
    ASSERT_TRUE(WaitFor([&] { return GetShutterSoundCount() == nSounds + kPresses; }, 20000));
    // The callback refers to locals of this test, while m_mainWindow is a fixture member that
    // outlives them.
    m_mainWindow.m_onAdded = {};

    ASSERT_EQ(listings.size(), static_cast<size_t>(kPresses));
    QMap<QString, qint64> finalSizes;
    for (const QFileInfo& file : QDir(m_workingFolder.Path()).entryInfoList({QStringLiteral("*.jpg")}, QDir::Files))
        finalSizes.insert(file.fileName(), file.size());
    ASSERT_EQ(finalSizes.size(), kPresses);
    for (int i = 0; i < kPresses; ++i) {
        SCOPED_TRACE(i);
        // For three presses the counts are nSounds, then one more, then two more; a sound played
        // before its listing would raise them by one.
        EXPECT_EQ(listings[i].nSoundsBefore, nSounds + i) << "each listing comes before its own sound";
        // Snapshot i+1 (its name ends in its number) is there and whole at its own listing;
        // the writer may be ahead of the listings, never behind them.
        const QString strEnding = QStringLiteral("_%1.jpg").arg(i + 1);
        // keyBegin and keyEnd walk the map's keys, so found points at a file name that can be
        // looked up in both maps.
        const auto found = std::find_if(listings[i].decodedSizes.keyBegin(), listings[i].decodedSizes.keyEnd(),
                                        [&](const QString& name) { return name.endsWith(strEnding); });
        ASSERT_NE(found, listings[i].decodedSizes.keyEnd()) << strEnding.toStdString();
        // A file still being written when it was listed would have been smaller then than it is at
        // the end.
        EXPECT_EQ(listings[i].decodedSizes.value(*found), finalSizes.value(*found)) << "complete when listed";
    }
}

// Every change of the picture is shown over it in words and read out by screen readers: how
// far it is magnified, its contrast, frozen or live, and the file a snapshot went to.
TEST_F(Dialog2DCommands, EachChangeOfThePictureIsShownAndSpoken)
{
    StartCamera();
    QWidget picture;
    picture.resize(640, 480);
    picture.show();
    CNoticeLabel notice(&picture);
    // Each step starts from the state the one before it left, so rows cannot be moved alone. The
    // contrast press lifts 1 to 1.1, which is why the later zoom out stops at 1.1; the notice
    // names that factor, unlike the label.
    const struct
    {
        int nCommand;
        const char* pszTold;
    } steps[] = {
        {CDialog2D::IDC_ZOOMIN, "Zoom 1.25\u00D7"},
        {CDialog2D::IDC_ZOOMIN, "Zoom 1.5\u00D7"},
        {CDialog2D::IDC_ZOOMOUT, "Zoom 1.25\u00D7"},
        {CDialog2D::IDC_ZOOMFULL, "Zoom 1\u00D7"},
        {CDialog2D::IDC_CONTRAST, "Black and white"},
        {CDialog2D::IDC_ZOOMIN, "Zoom 1.25\u00D7"},
        {CDialog2D::IDC_ZOOMOUT, "Zoom 1.1\u00D7"},
        {CDialog2D::IDC_INVERT, "Inverted"},
        {CDialog2D::IDC_INVERT, "Black and white"},
        {CDialog2D::IDC_CONTRAST, "Inverted"},
        {CDialog2D::IDC_CONTRAST, "Colour"},
        {CDialog2D::IDC_FREEZE, "Frozen"},
        {CDialog2D::IDC_FREEZE, "Live"},
    };
    for (const auto& step : steps) {
        const QString strTold = QString::fromUtf8(step.pszTold);
        SCOPED_TRACE(strTold.toStdString());
        m_panel.Press(step.nCommand);
        EXPECT_EQ(CUserNotice::Instance().GetLastText(), strTold);
        // The last text is there when the press returns; what a screen reader gets from the label
        // is waited for.
        EXPECT_TRUE(WaitFor([&] { return ReadsAsAlert(&notice, strTold); }));
    }

    m_panel.Press(CDialog2D::IDC_CAPTURE);
    // The file name holds the time and a counter, so the expected notice can be put together only
    // after the file has been listed.
    ASSERT_TRUE(WaitFor([this] { return m_mainWindow.m_added.size() == 1; }, 20000));
    const QStringList files = QDir(m_workingFolder.Path()).entryList({QStringLiteral("*.jpg")}, QDir::Files);
    ASSERT_EQ(files.size(), 1);
    const QString strSaved = QStringLiteral("Saved ") + files[0];
    EXPECT_TRUE(WaitFor([&] { return ReadsAsAlert(&notice, strSaved); })) << strSaved.toStdString();
}

} // namespace
