#include "FrameScaler.h"

#include "ShownPicture.h"
#include "ZoomScaler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <utility>
#include <vector>

namespace
{
// A BGR frame whose pixel (x, y) has blue 3x + y, green y and red 200, rows padded to 4 bytes.
std::vector<std::uint8_t> Frame(int nWidth, int nHeight, int nStride)
{
    std::vector<std::uint8_t> bytes(static_cast<size_t>(nStride * nHeight), 0xEE);
    for (int y = 0; y < nHeight; ++y)
        for (int x = 0; x < nWidth; ++x)
        {
            std::uint8_t* p = &bytes[static_cast<size_t>(y * nStride + 3 * x)];
            p[0] = static_cast<std::uint8_t>(3 * x + y);
            p[1] = static_cast<std::uint8_t>(y);
            p[2] = 200;
        }
    return bytes;
}

int Stride(int nWidth)
{
    return (3 * nWidth + 3) / 4 * 4;
}

QRgb PixelOf(const std::vector<std::uint8_t>& frame, int nStride, int x, int y)
{
    const std::uint8_t* p = &frame[static_cast<size_t>(y * nStride + 3 * x)];
    return qRgb(p[2], p[1], p[0]);
}

// A black-and-white table whose black and white alternate every 16 blue values.
OutputLevelTable BandedBlackAndWhite()
{
    OutputLevelTable table{};
    for (int v = 0; v < 256; ++v)
        table[static_cast<size_t>(v)] = (v / 16) % 2 == 0 ? 0 : 255;
    return table;
}

// Each channel within one step of the other's: interpolation rounds.
::testing::AssertionResult Near(QRgb shown, QRgb expected)
{
    if (std::abs(qRed(shown) - qRed(expected)) <= 1 && std::abs(qGreen(shown) - qGreen(expected)) <= 1
        && std::abs(qBlue(shown) - qBlue(expected)) <= 1)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << std::hex << shown << " is not near " << expected;
}
}

// At the frame's own size the window shows exactly what the zoom stage draws (and so a
// snapshot saves), for every factor and centre point: the same region, the same
// interpolation, black around a reduced picture.
TEST(FrameScaler, AtTheFramesSizeShowsWhatTheZoomStageDraws)
{
    const int nWidth = 64;
    const int nHeight = 48;
    const int nStride = Stride(nWidth);
    const std::vector<std::uint8_t> frame = Frame(nWidth, nHeight, nStride);
    for (const double dZoom : {0.5, 1.0, 1.1, 1.25, 2.0, 2.5, 4.0, 8.0})
        for (const auto& [dCentreX, dCentreY] : {std::pair{0.5, 0.5}, {0.2, 0.9}, {0.0, 1.0}})
        {
            const CZoomView view{dZoom, dCentreX, dCentreY};
            CZoomScaler zoomStage;
            zoomStage.Prepare(nWidth, nHeight, view);
            std::vector<std::uint8_t> zoomed(frame.size());
            zoomStage.Scale(frame.data(), nStride, zoomed.data(), nStride);

            QImage target(nWidth, nHeight, QImage::Format_RGB32);
            CFrameScaler scaler;
            scaler.Scale(frame.data(), nStride, nWidth, nHeight, view, nullptr, target);
            for (int y = 0; y < nHeight; ++y)
                for (int x = 0; x < nWidth; ++x)
                    ASSERT_EQ(target.pixel(x, y), PixelOf(zoomed, nStride, x, y))
                        << "zoom " << dZoom << " centred on " << dCentreX << "," << dCentreY << " at " << x << ","
                        << y;
        }
}

// A panned view shows the part of the frame it is moved to and never leaves the frame: moved
// as far as it goes, its corner is the frame's corner; at zoom 1 and below there is nothing to
// move.
TEST(FrameScaler, APannedViewShowsItsPartOfTheFrameAndStopsAtTheEdges)
{
    const int nWidth = 64;
    const int nHeight = 48;
    const int nStride = Stride(nWidth);
    const std::vector<std::uint8_t> frame = Frame(nWidth, nHeight, nStride);
    CFrameScaler scaler;
    QImage target(2 * nWidth, 2 * nHeight, QImage::Format_RGB32);
    const CZoomView topLeft = CZoomView{2.0}.PannedBy(-10, -10);
    EXPECT_EQ(topLeft, (CZoomView{2.0, 0.25, 0.25}));
    scaler.Scale(frame.data(), nStride, nWidth, nHeight, topLeft, nullptr, target);
    EXPECT_EQ(target.pixel(0, 0), PixelOf(frame, nStride, 0, 0));
    const CZoomView bottomRight = CZoomView{2.0}.PannedBy(10, 10);
    EXPECT_EQ(bottomRight, (CZoomView{2.0, 0.75, 0.75}));
    scaler.Scale(frame.data(), nStride, nWidth, nHeight, bottomRight, nullptr, target);
    EXPECT_EQ(target.pixel(2 * nWidth - 1, 2 * nHeight - 1), PixelOf(frame, nStride, nWidth - 1, nHeight - 1));

    // A tenth of the view at zoom 4 is a fortieth of the frame; zoom 1 and below stay put.
    const CZoomView stepped = CZoomView{4.0}.PannedBy(0.1, -0.1);
    EXPECT_DOUBLE_EQ(stepped.dCentreX, 0.525);
    EXPECT_DOUBLE_EQ(stepped.dCentreY, 0.475);
    EXPECT_EQ(CZoomView{1.0}.PannedBy(0.1, 0.1), CZoomView{1.0});
    EXPECT_EQ((CZoomView{0.5, 0.1, 0.9}.Clamped()), CZoomView{0.5});
}

// Scaled to another size, the picture keeps its geometry: a corner pixel samples the corner
// of the zoom's region, and a whole frame halved averages neighbouring pixels.
TEST(FrameScaler, ScalesTheZoomsRegionToTheWindow)
{
    const int nWidth = 40;
    const int nHeight = 20;
    const int nStride = Stride(nWidth);
    const std::vector<std::uint8_t> frame = Frame(nWidth, nHeight, nStride);
    CFrameScaler scaler;

    QImage halved(nWidth / 2, nHeight / 2, QImage::Format_RGB32);
    scaler.Scale(frame.data(), nStride, nWidth, nHeight, CZoomView{1.0}, nullptr, halved);
    // Target pixel (3, 2) lies midway between source columns 6, 7 and rows 4, 5.
    EXPECT_TRUE(Near(halved.pixel(3, 2), qRgb(200, (4 + 5) / 2, (3 * 6 + 4 + 3 * 7 + 5) / 2)));

    QImage quadrupled(4 * nWidth, 4 * nHeight, QImage::Format_RGB32);
    scaler.Scale(frame.data(), nStride, nWidth, nHeight, CZoomView{2.0}, nullptr, quadrupled);
    // Zoom 2 into a window four times the frame's size: the middle half of the frame, each of
    // its pixels over 8 x 8 window pixels, the first and the last near the window's corners.
    EXPECT_TRUE(Near(quadrupled.pixel(4, 4), PixelOf(frame, nStride, nWidth / 4, nHeight / 4)));
    EXPECT_TRUE(Near(quadrupled.pixel(4 * nWidth - 5, 4 * nHeight - 5),
                     PixelOf(frame, nStride, 3 * nWidth / 4 - 1, 3 * nHeight / 4 - 1)));
}

// With the threshold's table, what is shown is the table's byte for the interpolated blue
// value in all three channels: a black-and-white table gives only black and white at every
// zoom and size, even where the interpolation meets an edge.
TEST(FrameScaler, TheTableMakesEveryShownPixelOneOfItsBytes)
{
    const int nWidth = 96;
    const int nHeight = 54;
    const int nStride = Stride(nWidth);
    const std::vector<std::uint8_t> frame = Frame(nWidth, nHeight, nStride);
    const OutputLevelTable blackAndWhite = BandedBlackAndWhite();
    const struct
    {
        int nTargetWidth, nTargetHeight;
        double dZoom;
    } cases[] = {{96, 54, 1.0}, {77, 43, 2.0}, {200, 113, 2.5}, {31, 17, 0.5}};
    CFrameScaler scaler;
    for (const auto& c : cases)
    {
        QImage target(c.nTargetWidth, c.nTargetHeight, QImage::Format_RGB32);
        scaler.Scale(frame.data(), nStride, nWidth, nHeight, CZoomView{c.dZoom}, &blackAndWhite, target);
        int nBlack = 0;
        int nWhite = 0;
        for (int y = 0; y < c.nTargetHeight; ++y)
            for (int x = 0; x < c.nTargetWidth; ++x)
            {
                const QRgb pixel = target.pixel(x, y);
                ASSERT_TRUE(pixel == qRgb(0, 0, 0) || pixel == qRgb(255, 255, 255))
                    << c.nTargetWidth << "x" << c.nTargetHeight << " zoom " << c.dZoom << " at " << x << "," << y;
                (pixel == qRgb(0, 0, 0) ? nBlack : nWhite)++;
            }
        EXPECT_GT(nWhite, 0);
        EXPECT_GT(nBlack, 0);
    }

    // Same size and zoom 1: the table's byte of each pixel's own blue value.
    OutputLevelTable grey{};
    for (int v = 0; v < 256; ++v)
        grey[static_cast<size_t>(v)] = static_cast<std::uint8_t>(255 - v);
    QImage target(nWidth, nHeight, QImage::Format_RGB32);
    scaler.Scale(frame.data(), nStride, nWidth, nHeight, CZoomView{1.0}, &grey, target);
    const int nLevel = 255 - (3 * 10 + 7);
    EXPECT_EQ(target.pixel(10, 7), qRgb(nLevel, nLevel, nLevel));
}

// A colour pair shows the table's black in its text colour and its white in its paper colour,
// exactly, at every size; the first pair is the table's own black and white; a grey table
// keeps its greys.
TEST(FrameScaler, AColourPairShowsBlackAndWhiteInItsTwoColours)
{
    const int nWidth = 96;
    const int nHeight = 54;
    const int nStride = Stride(nWidth);
    const std::vector<std::uint8_t> frame = Frame(nWidth, nHeight, nStride);
    const OutputLevelTable blackAndWhite = BandedBlackAndWhite();
    ASSERT_GE(ColourPairs().size(), 10u);
    EXPECT_EQ(ColourPairs()[0], (CColourPair{0xFF000000u, 0xFFFFFFFFu}));
    for (const CColourPair& pair : ColourPairs())
    {
        CFrameScaler scaler;
        scaler.SetColourPair(pair);
        QImage same(nWidth, nHeight, QImage::Format_RGB32);
        scaler.Scale(frame.data(), nStride, nWidth, nHeight, CZoomView{1.0}, &blackAndWhite, same);
        for (int y = 0; y < nHeight; ++y)
            for (int x = 0; x < nWidth; ++x)
            {
                const bool bPaper = blackAndWhite[qBlue(PixelOf(frame, nStride, x, y))] != 0;
                ASSERT_EQ(same.pixel(x, y), bPaper ? pair.paper : pair.text) << std::hex << pair.text << " at " << x
                                                                                << "," << y;
            }
        QImage enlarged(77, 43, QImage::Format_RGB32);
        scaler.Scale(frame.data(), nStride, nWidth, nHeight, CZoomView{2.5, 0.3, 0.6}, &blackAndWhite, enlarged);
        for (int y = 0; y < enlarged.height(); ++y)
            for (int x = 0; x < enlarged.width(); ++x)
                ASSERT_TRUE(enlarged.pixel(x, y) == pair.text || enlarged.pixel(x, y) == pair.paper) << x << "," << y;
    }
    OutputLevelTable grey{};
    for (int v = 0; v < 256; ++v)
        grey[static_cast<size_t>(v)] = static_cast<std::uint8_t>(v);
    CFrameScaler scaler;
    scaler.SetColourPair(ColourPairs()[2]);
    QImage target(nWidth, nHeight, QImage::Format_RGB32);
    scaler.Scale(frame.data(), nStride, nWidth, nHeight, CZoomView{1.0}, &grey, target);
    const int nLevel = 3 * 10 + 7;
    EXPECT_EQ(target.pixel(10, 7), qRgb(nLevel, nLevel, nLevel));
}

// A stroke one pixel wide keeps its black through every enlargement: the levels are blended,
// not the light and dark values before them.
TEST(FrameScaler, AThinDarkStrokeStaysBlackWhenEnlarged)
{
    const int nWidth = 32;
    const int nHeight = 16;
    const int nStride = Stride(nWidth);
    std::vector<std::uint8_t> frame(static_cast<size_t>(nStride * nHeight), 230);
    for (int y = 0; y < nHeight; ++y)
        std::fill_n(&frame[static_cast<size_t>(y * nStride + 3 * 16)], 3, 20);
    OutputLevelTable blackBelow50{};
    for (int v = 0; v < 256; ++v)
        blackBelow50[static_cast<size_t>(v)] = v < 50 ? 0 : 255;
    CFrameScaler scaler;
    for (const double dZoom : {1.0, 1.5, 2.0, 2.5, 4.0})
        for (const int nTargetWidth : {32, 77, 128})
        {
            QImage target(nTargetWidth, nHeight, QImage::Format_RGB32);
            scaler.Scale(frame.data(), nStride, nWidth, nHeight, CZoomView{dZoom}, &blackBelow50, target);
            int nBlack = 0;
            for (int x = 0; x < nTargetWidth; ++x)
                nBlack += target.pixel(x, nHeight / 2) == qRgb(0, 0, 0) ? 1 : 0;
            EXPECT_GE(nBlack, 1) << "zoom " << dZoom << " into " << nTargetWidth;
            EXPECT_LE(nBlack, static_cast<int>(dZoom * nTargetWidth / nWidth) + 1) << "zoom " << dZoom << " into " << nTargetWidth;
        }
}

TEST(FrameScaler, FollowsChangesOfSizeAndZoom)
{
    const std::vector<std::uint8_t> small = Frame(4, 4, 12);
    const std::vector<std::uint8_t> large = Frame(8, 8, 24);
    CFrameScaler scaler;
    QImage target(4, 4, QImage::Format_RGB32);
    scaler.Scale(small.data(), 12, 4, 4, CZoomView{1.0}, nullptr, target);
    EXPECT_EQ(target.pixel(3, 3), PixelOf(small, 12, 3, 3));
    scaler.Scale(small.data(), 12, 4, 4, CZoomView{2.0}, nullptr, target);
    EXPECT_TRUE(Near(target.pixel(1, 1), PixelOf(small, 12, 1, 1)));
    target = QImage(8, 8, QImage::Format_RGB32);
    scaler.Scale(large.data(), 24, 8, 8, CZoomView{1.0}, nullptr, target);
    EXPECT_EQ(target.pixel(7, 7), PixelOf(large, 24, 7, 7));
}

// The shown picture is made on the streaming thread while the window may still draw the
// previous one: a picture handed out never changes under its holder, the newest follows the
// frames, and the zoom and size set are the ones the next picture is made at.
TEST(ShownPicture, APictureHandedOutStaysAsItWasWhileNewerOnesAreMade)
{
    const int nWidth = 64;
    const int nHeight = 48;
    const int nStride = Stride(nWidth);
    const auto SampleOf = [&](std::vector<std::uint8_t> bytes, GstClockTime pts) {
        GstBuffer* pBuffer = gst_buffer_new_wrapped(g_memdup2(bytes.data(), bytes.size()), bytes.size());
        GST_BUFFER_PTS(pBuffer) = pts;
        GstCaps* pCaps = gst_caps_new_simple("video/x-raw", "format", G_TYPE_STRING, "BGR", "width", G_TYPE_INT,
                                             nWidth, "height", G_TYPE_INT, nHeight, nullptr);
        GstSample* pSample = gst_sample_new(pBuffer, pCaps, nullptr, nullptr);
        gst_buffer_unref(pBuffer);
        gst_caps_unref(pCaps);
        return pSample;
    };
    std::vector<std::uint8_t> first = Frame(nWidth, nHeight, nStride);
    std::vector<std::uint8_t> second = first;
    for (std::uint8_t& byte : second)
        byte = static_cast<std::uint8_t>(255 - byte);

    CShownPicture shown;
    GstSample* pFirst = SampleOf(first, 1);
    GstSample* pSecond = SampleOf(second, 2);
    shown.Make(pFirst);
    EXPECT_TRUE(shown.Newest().image.isNull()) << "nothing is made before a size is set";

    shown.SetSize(QSize(nWidth, nHeight));
    shown.Make(pFirst);
    const CShownPicture::SPicture held = shown.Newest();
    ASSERT_EQ(held.image.size(), QSize(nWidth, nHeight));
    EXPECT_EQ(held.pts, 1u);
    const QImage heldCopy = held.image.copy();
    for (int n = 0; n < 4; ++n)
        shown.Make(n % 2 ? pFirst : pSecond);
    EXPECT_EQ(held.image, heldCopy) << "the held picture was written over";
    EXPECT_TRUE(Near(held.image.pixel(5, 7), PixelOf(first, nStride, 5, 7)));
    EXPECT_EQ(shown.Newest().pts, 1u);
    shown.Make(pSecond);
    EXPECT_EQ(shown.Newest().pts, 2u);
    EXPECT_TRUE(Near(shown.Newest().image.pixel(5, 7), PixelOf(second, nStride, 5, 7)));

    // The size and zoom set are the scaler's.
    shown.SetSize(QSize(2 * nWidth, 3 * nHeight));
    shown.SetView(CZoomView{2.5});
    shown.Make(pSecond);
    QImage scaled(2 * nWidth, 3 * nHeight, QImage::Format_RGB32);
    CFrameScaler().Scale(second.data(), nStride, nWidth, nHeight, CZoomView{2.5}, nullptr, scaled);
    EXPECT_EQ(shown.Newest().image, scaled);
    EXPECT_EQ(held.image, heldCopy);
    gst_sample_unref(pFirst);
    gst_sample_unref(pSecond);
}
