#include "CameraControls.h"
#include "CaptureTestSupport.h"
#include "PictureTurn.h"
#include "UserSettings.h"
#include "VirtualDevices.h"

#include <QImage>
#include <QImageReader>
#include <QTransform>

#include <gtest/gtest.h>

#include <memory>

namespace
{
QImage ReadSnapshot(const std::string& path)
{
    return QImageReader(QString::fromStdString(path)).read().convertToFormat(QImage::Format_RGB888);
}

// What the camera's upright picture looks like turned: clockwise, then mirrored.
QImage Turned(const QImage& upright, const CCameraTurn& turn)
{
    const QImage turned = upright.transformed(QTransform().rotate(90.0 * turn.nQuarterTurns));
    return turn.bMirror ? turned.mirrored(true, false) : turned;
}

double MeanLevel(const QImage& image)
{
    double dSum = 0.0;
    for (int y = 0; y < image.height(); ++y)
    {
        const uchar* pRow = image.constScanLine(y);
        for (int x = 0; x < image.width() * 3; ++x)
            dSum += pRow[x];
    }
    return dSum / (3.0 * image.width() * image.height());
}

// Waits until frames of the turned size reach the grabber and two of them were painted. A
// turn that swaps the sides restarts the chain, and the frame times with it.
bool WaitForTurnedFrames(CPreviewFixture& fixture, const QSize& size)
{
    const bool bSized = WaitFor([&] {
        int nWidth = 0;
        int nHeight = 0;
        BitmapInfoHeader header{};
        return fixture.m_engine.GetFrameFormat(nWidth, nHeight, header) == CaptureOk && QSize(nWidth, nHeight) == size;
    });
    fixture.m_newestPainted = GST_CLOCK_TIME_NONE;
    return bSized && fixture.WaitForNewFrame() && fixture.WaitForNewFrame();
}

// A camera of its own for a test, unplugged when the test ends.
class CPluggedCamera
{
public:
    explicit CPluggedCamera(const char* pszPath) : m_path(pszPath)
    {
        UseVirtualDevicesOnly(true);
        CVirtualDevices::AddCamera(m_path);
    }
    ~CPluggedCamera() { CVirtualDevices::RemoveCamera(m_path); }

    // Its index in a fresh enumeration of engine's, -1 when it is not listed.
    int IndexIn(CCaptureEngine& engine) const
    {
        const int nCount = engine.EnumVideoDevices();
        for (int nIndex = 0; nIndex < nCount; ++nIndex)
        {
            QString strDisplayName;
            QString strFriendlyName;
            engine.GetVideoDeviceName(nIndex, strDisplayName, strFriendlyName);
            if (strDisplayName.contains(QString::fromStdString(m_path)))
                return nIndex;
        }
        return -1;
    }

    const std::string m_path;
};
}

// Every quarter turn with and without the mirror, as the snapshot and the shown picture
// have it: the saved picture is the upright snapshot turned, and not another turn of it.
TEST(PictureTurn, SnapshotsAndThePictureAreTurnedAsAsked)
{
    struct CCase
    {
        CCameraTurn turn;
        CCameraTurn other;    // a different turn, that the snapshot must not look like
    };
    const CCase cases[] = {
        {{1, false}, {3, false}},
        {{2, false}, {0, true}},
        {{3, false}, {1, false}},
        {{0, true}, {0, false}},
        {{1, true}, {1, false}},
        {{3, true}, {3, false}},
    };
    CPreviewFixture fixture;
    CCaptureEngine& engine = fixture.m_engine;
    ASSERT_TRUE(fixture.Start());
    const std::string uprightPath = TemporaryPath("turn-upright.jpg");
    ASSERT_EQ(engine.GetFrames().SaveSnapshot(QString::fromStdString(uprightPath)), 1);
    const QImage upright = ReadSnapshot(uprightPath);
    ASSERT_EQ(upright.size(), QSize(640, 480));

    for (const CCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.turn.nQuarterTurns << " quarter turns, mirror " << c.turn.bMirror);
        ASSERT_TRUE(engine.GetPicture().SetTurn(c.turn));
        EXPECT_EQ(engine.GetPicture().GetTurn(), c.turn);
        const QImage expected = Turned(upright, c.turn);
        ASSERT_TRUE(WaitForTurnedFrames(fixture, expected.size()));
        const std::string path = TemporaryPath(
            ("turned-" + std::to_string(c.turn.nQuarterTurns) + (c.turn.bMirror ? "-mirrored" : "") + ".jpg").c_str());
        ASSERT_EQ(engine.GetFrames().SaveSnapshot(QString::fromStdString(path)), 1);
        const QImage snapshot = ReadSnapshot(path);
        ASSERT_EQ(snapshot.size(), expected.size());
        const double dMatch = MeanDifference(snapshot, expected);
        EXPECT_LT(dMatch, 6.0);
        EXPECT_LT(dMatch * 3, MeanDifference(snapshot, Turned(upright, c.other)));

        // The window is placed for the turned picture's sides.
        const QRect placed = engine.GetVideoWindow()->geometry();
        EXPECT_EQ(placed.width() > placed.height(), !TurnSwapsSides(c.turn)) << placed.width() << "x" << placed.height();
    }
    ASSERT_TRUE(engine.GetPicture().SetTurn({}));
    ASSERT_TRUE(WaitForTurnedFrames(fixture, upright.size()));
    const std::string backPath = TemporaryPath("turn-back.jpg");
    ASSERT_EQ(engine.GetFrames().SaveSnapshot(QString::fromStdString(backPath)), 1);
    EXPECT_LT(MeanDifference(ReadSnapshot(backPath), upright), 6.0);
}

// Each camera keeps its own turn; a new engine reading the same file (the program started
// again) turns each camera as it was left.
TEST(PictureTurn, EachCameraGetsItsTurnBackFromTheUsersSettings)
{
    const CPluggedCamera second("virtual:document-camera-turn");
    const std::string settingsPath = TemporaryPath("turn-settings/talwick.conf");
    const CCameraTurn sideways{1, true};
    {
        CPreviewFixture fixture;
        auto pSettings = std::make_shared<CUserSettings>(QString::fromStdString(settingsPath));
        fixture.m_engine.SetUserSettings(pSettings);
        const int nSecond = second.IndexIn(fixture.m_engine);
        ASSERT_GE(nSecond, 0);
        ASSERT_TRUE(fixture.Start(nSecond));
        ASSERT_TRUE(fixture.m_engine.GetPicture().SetTurn(sideways));
        ASSERT_TRUE(pSettings->Save());
    }
    for (const bool bSecond : {true, false})
    {
        SCOPED_TRACE(bSecond ? "the turned camera" : "the other camera");
        CPreviewFixture fixture;
        fixture.m_engine.SetUserSettings(std::make_shared<CUserSettings>(QString::fromStdString(settingsPath)));
        int nIndex = second.IndexIn(fixture.m_engine);
        ASSERT_GE(nIndex, 0);
        if (!bSecond)
            nIndex = nIndex == 0 ? 1 : 0;
        ASSERT_TRUE(fixture.Start(nIndex));
        const CCameraTurn expected = bSecond ? sideways : CCameraTurn{};
        EXPECT_EQ(fixture.m_engine.GetPicture().GetTurn(), expected);
        int nWidth = 0;
        int nHeight = 0;
        BitmapInfoHeader header{};
        ASSERT_EQ(fixture.m_engine.GetFrameFormat(nWidth, nHeight, header), CaptureOk);
        EXPECT_EQ(QSize(nWidth, nHeight), bSecond ? QSize(480, 640) : QSize(640, 480));
    }
}

// A value changed in the camera's settings dialog is the camera's again when it is plugged in
// anew: the picture comes back as bright as the user left it.
TEST(PictureTurn, CameraSettingsComeBackWhenTheCameraIsPluggedInAgain)
{
    const std::string settingsPath = TemporaryPath("control-settings/talwick.conf");
    auto pSettings = std::make_shared<CUserSettings>(QString::fromStdString(settingsPath));
    double dDefaultLevel = 0.0;
    {
        const CPluggedCamera camera("virtual:document-camera-controls");
        CPreviewFixture fixture;
        fixture.m_engine.SetUserSettings(pSettings);
        const int nIndex = camera.IndexIn(fixture.m_engine);
        ASSERT_GE(nIndex, 0);
        ASSERT_TRUE(fixture.Start(nIndex));
        dDefaultLevel = MeanLevel(fixture.Shown());
        // As the settings dialog's slider would.
        const std::unique_ptr<ICameraControls> pControls = fixture.m_engine.OpenKeptControls();
        ASSERT_TRUE(pControls);
        bool bChanged = false;
        for (const CCameraControl& control : pControls->List())
        {
            if (control.strName == QLatin1String("Brightness"))
                bChanged = pControls->Set(control.nId, 60);
        }
        ASSERT_TRUE(bChanged);
    }
    // Unplugged with the block's end, and plugged in again.
    const CPluggedCamera camera("virtual:document-camera-controls");
    CPreviewFixture fixture;
    fixture.m_engine.SetUserSettings(pSettings);
    const int nIndex = camera.IndexIn(fixture.m_engine);
    ASSERT_GE(nIndex, 0);
    ASSERT_TRUE(fixture.Start(nIndex));
    ASSERT_TRUE(fixture.WaitForNewFrame());
    EXPECT_GT(MeanLevel(fixture.Shown()), dDefaultLevel + 20);
    const std::unique_ptr<ICameraControls> pControls = fixture.m_engine.OpenKeptControls();
    ASSERT_TRUE(pControls);
    bool bFound = false;
    for (const CCameraControl& control : pControls->List())
    {
        if (control.strName == QLatin1String("Brightness"))
        {
            bFound = true;
            EXPECT_EQ(control.nValue, 60);
        }
    }
    EXPECT_TRUE(bFound);
}
