#include "CaptureTestSupport.h"
#include "VideoPlacement.h"

#include <QWidget>

#include <gtest/gtest.h>

TEST(VideoPlacement, ComputeFollowsTheModeArithmetic)
{
    const struct
    {
        int nMode, nHostWidth, nHostHeight, nVideoWidth, nVideoHeight, nScreenX;
        std::optional<QRect> expected;
    } cases[] = {
        {0, 800, 600, 640, 480, 0, QRect(0, 0, 800, 600)},
        // The single-precision aspect truncates the exact 450 to 449.
        {0, 800, 600, 1280, 720, 0, QRect(0, 75, 800, 449)},
        {0, 1000, 500, 640, 480, 0, QRect(167, 0, 666, 500)},
        // Native size: the left edge moves right by one onto an odd screen column.
        {2, 700, 600, 640, 480, 101, QRect(30, 60, 640, 480)},
        {2, 700, 600, 640, 480, 100, QRect(31, 60, 640, 480)},
        {2, 700, 600, 640, 480, -3, QRect(30, 60, 640, 480)},
        // A video larger than the host hangs over on both sides.
        {2, 600, 400, 640, 480, 0, QRect(-19, -40, 640, 480)},
        // Mode 1 sets no position.
        {1, 800, 600, 640, 480, 0, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CVideoPlacement::Compute(c.nMode, c.nHostWidth, c.nHostHeight, c.nVideoWidth, c.nVideoHeight,
                                           c.nScreenX),
                  c.expected)
            << "mode " << c.nMode << " host " << c.nHostWidth << "x" << c.nHostHeight << " screen x " << c.nScreenX;
}

// The odd-column rule with a real host window on the screen: the host's client origin is
// put on a known column (the virtual X server has no window manager to move it).
TEST(VideoPlacement, NativeModeUsesTheHostsScreenColumn)
{
    CPreviewFixture fixture;
    ASSERT_TRUE(fixture.Start());
    for (const int nScreenX : {101, 100})
    {
        fixture.m_host.setGeometry(nScreenX, 40, 700, 600);
        ASSERT_TRUE(WaitFor([&] { return fixture.m_host.mapToGlobal(QPoint(0, 0)).x() == nScreenX; }));
        EXPECT_EQ(fixture.m_engine.PlaceVideoWindow(&fixture.m_host, 2), CaptureOk);
        CVideoWindow* pWindow = fixture.m_engine.GetVideoWindow();
        ASSERT_NE(pWindow, nullptr);
        EXPECT_EQ(pWindow->geometry(), QRect(nScreenX % 2 ? 30 : 31, 60, 640, 480)) << nScreenX;
        EXPECT_EQ(pWindow->mapToGlobal(QPoint(0, 0)).x() % 2, 1);
    }
    // -1 keeps mode 2; mode 0 then fits the 640 x 480 video into 700 x 600.
    EXPECT_EQ(fixture.m_engine.PlaceVideoWindow(&fixture.m_host, -1), CaptureOk);
    EXPECT_EQ(fixture.m_engine.GetVideoWindow()->width(), 640);
    EXPECT_EQ(fixture.m_engine.PlaceVideoWindow(&fixture.m_host, 0), CaptureOk);
    EXPECT_EQ(fixture.m_engine.GetVideoWindow()->geometry(), QRect(0, 38, 700, 524));
}

TEST(VideoPlacement, FitModeInARealHostAndTheFailures)
{
    CPreviewFixture fixture;
    ASSERT_TRUE(fixture.Start(0, 1280, 720));
    fixture.m_host.resize(800, 600);
    ASSERT_EQ(fixture.m_engine.PlaceVideoWindow(&fixture.m_host, 0), CaptureOk);
    CVideoWindow* pWindow = fixture.m_engine.GetVideoWindow();
    EXPECT_EQ(pWindow->parentWidget(), &fixture.m_host);
    EXPECT_EQ(pWindow->geometry(), QRect(0, 75, 800, 449));
    EXPECT_TRUE(pWindow->isVisible());

    // Another host takes the window over.
    QWidget other;
    other.resize(1000, 500);
    other.show();
    ASSERT_EQ(fixture.m_engine.PlaceVideoWindow(&other, -1), CaptureOk);
    EXPECT_EQ(pWindow->parentWidget(), &other);
    EXPECT_EQ(pWindow->geometry(), QRect(56, 0, 888, 500));

    EXPECT_EQ(fixture.m_engine.PlaceVideoWindow(nullptr, 0), CaptureFailed);
    fixture.m_engine.ReleasePipeline();
    EXPECT_EQ(fixture.m_engine.PlaceVideoWindow(&other, 0), CaptureFailed);
}
