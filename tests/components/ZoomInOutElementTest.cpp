/*
 * Runs the zoom stage in a GstHarness and compares the frames that come out with the ones pushed
 * in. Several tests use a ramp whose colours encode the position, and SourceOf says which source
 * position an output pixel should show, so errors of place appear as errors of colour. At factor
 * 1, or with the factor not applied, the very same buffer has to come back, which is checked by
 * comparing pointers. The test with a second thread changes the factor while frames flow and looks
 * each result up among pictures made beforehand.
 */
#include "ComponentsPlugin.h"
#include "GstTestSupport.h"
#include "ZoomInOutElement.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <thread>
#include <vector>

namespace
{
// A ramp: blue grows along x, green along y, red stays. A bilinear zoom of a ramp is again a
// ramp, so each output pixel's value tells where in the source it was taken from.
constexpr uint8_t kRampRed = 77;

double RampValue(double dPosition, int nLength)
{
    // Dividing by the length less one puts 0 on the first pixel and 255 on the last, so the length
    // has to be above 1. In a width of 200, x = 100 gives about 128.1.
    return dPosition * 255.0 / (nLength - 1);
}

CPixel Ramp(int x, int y, int nWidth, int nHeight)
{
    return {static_cast<uint8_t>(std::lround(RampValue(x, nWidth))),
            static_cast<uint8_t>(std::lround(RampValue(y, nHeight))), kRampRed};
}

// Source position shown by output pixel i of n at zoom dFactor about the centre.
double SourceOf(int i, int n, double dFactor)
{
    // Pixel centres lie half a pixel in, hence the two halves. For i = 0, n = 200 and factor 2
    // this is (0.5 - 100) / 2 + 100 - 0.5 = 49.75. At 0.85 it is about -17.6, outside the picture.
    return (i + 0.5 - n / 2.0) / dFactor + n / 2.0 - 0.5;
}

class ZoomInOutElementTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        gst_init(nullptr, nullptr);
        ASSERT_TRUE(RegisterComponents());
    }

    // The caps are set before any frame is pushed, since the stage has to know the frame size. The
    // caller owns the harness and with it the stage.
    static CHarnessPtr NewHarness(int nWidth, int nHeight)
    {
        CHarnessPtr pHarness(gst_harness_new(kZoomInOutFactoryName));
        gst_harness_set_src_caps_str(pHarness.get(), BgrCapsString(nWidth, nHeight).c_str());
        return pHarness;
    }

    static void SetFactor(GstHarness* pHarness, double dFactor)
    {
        g_object_set(pHarness->element, "zoom-factor", dFactor, nullptr);
    }

    // Pushes a new reference to pInput and pulls what comes out.
    static CGstBufferPtr PushPull(GstHarness* pHarness, GstBuffer* pInput)
    {
        // The harness takes over the reference it is given, so a new one is pushed and the caller
        // keeps its own. A shared buffer is also not writable, so a zoomed picture has to go into
        // another one. A refused push gives null.
        if (gst_harness_push(pHarness, gst_buffer_ref(pInput)) != GST_FLOW_OK)
            return nullptr;
        return CGstBufferPtr(gst_harness_pull(pHarness));
    }

    static CGstBufferPtr RampFrame(const GstVideoInfo& info)
    {
        const int nWidth = GST_VIDEO_INFO_WIDTH(&info);
        const int nHeight = GST_VIDEO_INFO_HEIGHT(&info);
        return MakeBgrFrame(info, [&](int x, int y) { return Ramp(x, y, nWidth, nHeight); });
    }
};

TEST_F(ZoomInOutElementTest, FactorOneHandsTheSameBufferOnWithTheInputCaps)
{
    // The odd size has rows of 385 * 3 = 1155 bytes, which are padded to 1156, so a mix-up of row
    // length and stride would show there.
    for (const auto& [nWidth, nHeight] : {std::pair{320, 240}, std::pair{385, 289}}) {
        SCOPED_TRACE(std::to_string(nWidth) + "x" + std::to_string(nHeight));
        CHarnessPtr pHarness = NewHarness(nWidth, nHeight);
        double dFactor = 0.0;
        g_object_get(pHarness->element, "zoom-factor", &dFactor, nullptr);
        EXPECT_EQ(dFactor, 1.0);

        const GstVideoInfo info = BgrInfo(nWidth, nHeight);
        CGstBufferPtr pInput = RampFrame(info);
        CGstBufferPtr pOutput = PushPull(pHarness.get(), pInput.get());
        ASSERT_NE(pOutput, nullptr);
        EXPECT_EQ(pOutput.get(), pInput.get()) << "passed through without a copy";
        const CBgrView view(pOutput.get(), info);
        for (int y = 0; y < nHeight; y += 17) {
            for (int x = 0; x < nWidth; x += 13)
                ASSERT_EQ(view.At(x, y), Ramp(x, y, nWidth, nHeight)) << x << "," << y;
        }

        const CGstCapsPtr pInCaps(gst_caps_from_string(BgrCapsString(nWidth, nHeight).c_str()));
        // The pad has caps only after negotiation, which the push above brought about.
        const CGstCapsPtr pOutCaps(gst_pad_get_current_caps(pHarness->sinkpad));
        ASSERT_NE(pOutCaps, nullptr);
        EXPECT_TRUE(gst_caps_is_equal(pOutCaps.get(), pInCaps.get()));
    }
}

TEST_F(ZoomInOutElementTest, FactorTwoFillsTheFrameWithTheCentreQuarter)
{
    // The centre quarter holds four coloured quadrants; the rest is black.
    constexpr int kWidth = 200;
    constexpr int kHeight = 160;
    const CPixel red{0, 0, 255}, green{0, 255, 0}, blue{255, 0, 0}, white{255, 255, 255}, black{0, 0, 0};
    const GstVideoInfo info = BgrInfo(kWidth, kHeight);
    CGstBufferPtr pInput = MakeBgrFrame(info, [&](int x, int y) {
        // At 200 x 160 the coloured part covers x from 50 to 149 and y from 40 to 119, exactly
        // what factor 2 spreads over the frame.
        if (x < kWidth / 4 || x >= 3 * kWidth / 4 || y < kHeight / 4 || y >= 3 * kHeight / 4)
            return black;
        const bool bLeft = x < kWidth / 2;
        const bool bTop = y < kHeight / 2;
        return bTop ? (bLeft ? red : green) : (bLeft ? blue : white);
    });

    CHarnessPtr pHarness = NewHarness(kWidth, kHeight);
    SetFactor(pHarness.get(), 2.0);
    CGstBufferPtr pOutput = PushPull(pHarness.get(), pInput.get());
    ASSERT_NE(pOutput, nullptr);
    EXPECT_NE(pOutput.get(), pInput.get());

    const CBgrView view(pOutput.get(), info);
    // The probes stay off the borders between colours, where neighbours are blended. Output x = 1
    // reads from 50.25, inside the red part, while x = 0 would read from 49.75 and mix in black.
    const struct
    {
        int x, y;
        CPixel expected;
    } probes[] = {
        {1, 1, red},                     {kWidth - 2, 1, green},
        {1, kHeight - 2, blue},          {kWidth - 2, kHeight - 2, white},
        {kWidth / 4, kHeight / 4, red},  {3 * kWidth / 4, kHeight / 4, green},
        {kWidth / 4, 3 * kHeight / 4, blue}, {3 * kWidth / 4, 3 * kHeight / 4, white},
        {kWidth / 2 - 2, kHeight / 2 - 2, red}, {kWidth / 2 + 1, kHeight / 2 + 1, white},
    };
    for (const auto& probe : probes)
        EXPECT_EQ(view.At(probe.x, probe.y), probe.expected) << probe.x << "," << probe.y;
}

TEST_F(ZoomInOutElementTest, EveryPixelShowsItsPlaceAboutTheCentre)
{
    // Even and odd sizes are both covered because the centre falls between two pixels in the first
    // and on a pixel in the second.
    const struct
    {
        int nWidth, nHeight;
        double dFactor;
    } cases[] = {
        {200, 160, 2.0}, {385, 289, 2.0}, {385, 289, 4.0}, {385, 289, 8.1},
        {385, 289, 1.1}, {385, 289, 0.85}, {200, 160, 0.85},
        // Steep ramps, where a shift by half a pixel shows.
        {64, 48, 1.25}, {64, 48, 4.0}, {63, 47, 2.0}, {63, 47, 0.85},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.nWidth) + "x" + std::to_string(c.nHeight) + " at " + std::to_string(c.dFactor));
        const GstVideoInfo info = BgrInfo(c.nWidth, c.nHeight);
        CGstBufferPtr pInput = RampFrame(info);
        CHarnessPtr pHarness = NewHarness(c.nWidth, c.nHeight);
        SetFactor(pHarness.get(), c.dFactor);
        CGstBufferPtr pOutput = PushPull(pHarness.get(), pInput.get());
        ASSERT_NE(pOutput, nullptr);

        const CBgrView view(pOutput.get(), info);
        int nFaults = 0;
        for (int y = 0; y < c.nHeight; ++y) {
            const double dSourceY = SourceOf(y, c.nHeight, c.dFactor);
            for (int x = 0; x < c.nWidth; ++x) {
                const double dSourceX = SourceOf(x, c.nWidth, c.dFactor);
                const CPixel pixel = view.At(x, y);
                // A pixel reaches half a pixel to each side of its centre, so the picture spans
                // -0.5 to n - 0.5, and beyond that the output has to be black.
                const bool bOnPicture = dSourceX >= -0.5 && dSourceX < c.nWidth - 0.5 && dSourceY >= -0.5 &&
                                        dSourceY < c.nHeight - 0.5;
                bool bRight;
                if (!bOnPicture) {
                    bRight = pixel == CPixel{0, 0, 0};
                } else {
                    // Between the outermost pixel centre and the picture's edge there is nothing
                    // to blend with, so the edge pixel's value is expected there.
                    const double dBlue = RampValue(std::clamp(dSourceX, 0.0, c.nWidth - 1.0), c.nWidth);
                    const double dGreen = RampValue(std::clamp(dSourceY, 0.0, c.nHeight - 1.0), c.nHeight);
                    // Rounding to bytes can cost 0.5 in the input and 0.5 in the output, so 1.1
                    // just allows for both. On 64 columns the ramp rises about 4 for each pixel,
                    // so half a pixel is about 2 and fails.
                    bRight = std::abs(pixel[0] - dBlue) <= 1.1 && std::abs(pixel[1] - dGreen) <= 1.1 &&
                             pixel[2] == kRampRed;
                }
                // Each wrong pixel is counted, but only the first five are printed, so a wholly
                // wrong picture does not flood the log.
                if (!bRight && nFaults++ < 5)
                    ADD_FAILURE() << "pixel " << x << "," << y << " = " << int(pixel[0]) << "," << int(pixel[1])
                                  << "," << int(pixel[2]);
            }
        }
        EXPECT_EQ(nFaults, 0);
    }
}

TEST_F(ZoomInOutElementTest, BelowOneTheWholePictureIsReducedAndCentredOnBlack)
{
    constexpr int kWidth = 385;
    constexpr int kHeight = 289;
    const GstVideoInfo info = BgrInfo(kWidth, kHeight);
    // An even grey keeps the picture apart from the border: a black pixel can only belong to the
    // border.
    CGstBufferPtr pInput = MakeBgrFrame(info, [](int, int) { return CPixel{128, 128, 128}; });
    CHarnessPtr pHarness = NewHarness(kWidth, kHeight);
    SetFactor(pHarness.get(), 0.85);
    CGstBufferPtr pOutput = PushPull(pHarness.get(), pInput.get());
    ASSERT_NE(pOutput, nullptr);
    const CBgrView view(pOutput.get(), info);

    // Walks from an edge in steps of dx, dy until the first pixel that is not black. The bounds
    // end the walk if the whole line is black.
    auto countBlack = [&](int x, int y, int dx, int dy) {
        int n = 0;
        while (x >= 0 && x < kWidth && y >= 0 && y < kHeight && view.At(x, y) == CPixel{0, 0, 0}) {
            ++n;
            x += dx;
            y += dy;
        }
        return n;
    };
    const int nLeft = countBlack(0, kHeight / 2, 1, 0);
    const int nRight = countBlack(kWidth - 1, kHeight / 2, -1, 0);
    const int nTop = countBlack(kWidth / 2, 0, 0, 1);
    const int nBottom = countBlack(kWidth / 2, kHeight - 1, 0, -1);
    EXPECT_LE(std::abs(nLeft - nRight), 1);
    EXPECT_LE(std::abs(nTop - nBottom), 1);
    // 0.85 * 385 is 327.25, and borders are whole pixels: 29 on each side leave 327. The margin of
    // one pixel allows for this.
    EXPECT_NEAR(kWidth - nLeft - nRight, 0.85 * kWidth, 1.0);
    EXPECT_NEAR(kHeight - nTop - nBottom, 0.85 * kHeight, 1.0);
    // Each pixel within the borders has to be the exact grey, so the outermost ones must not be
    // blended with the black around them.
    for (int y = nTop; y < kHeight - nBottom; ++y) {
        for (int x = nLeft; x < kWidth - nRight; ++x)
            ASSERT_EQ(view.At(x, y), (CPixel{128, 128, 128})) << x << "," << y;
    }
}

TEST_F(ZoomInOutElementTest, ANewFactorTakesEffectOnTheNextBuffer)
{
    constexpr int kWidth = 200;
    constexpr int kHeight = 160;
    const GstVideoInfo info = BgrInfo(kWidth, kHeight);
    CGstBufferPtr pInput = RampFrame(info);
    CHarnessPtr pHarness = NewHarness(kWidth, kHeight);

    // One harness serves all the steps, so the changes of factor take effect on a running stage
    // without new caps.
    CGstBufferPtr pOutput = PushPull(pHarness.get(), pInput.get());
    EXPECT_EQ(pOutput.get(), pInput.get());

    SetFactor(pHarness.get(), 2.0);
    pOutput = PushPull(pHarness.get(), pInput.get());
    ASSERT_NE(pOutput, nullptr);
    {
        const CBgrView view(pOutput.get(), info);
        // The corner now shows column 49.75 of the source, a blue of about 64, where the unzoomed
        // ramp has 0.
        EXPECT_NEAR(view.At(0, 0)[0], RampValue(SourceOf(0, kWidth, 2.0), kWidth), 1.1);
    }

    SetFactor(pHarness.get(), 0.85);
    pOutput = PushPull(pHarness.get(), pInput.get());
    ASSERT_NE(pOutput, nullptr);
    {
        const CBgrView view(pOutput.get(), info);
        // The corner lies outside the reduced picture. In the ramp itself it has red 77, so black
        // cannot come from a frame passed through.
        EXPECT_EQ(view.At(0, 0), (CPixel{0, 0, 0}));
    }

    SetFactor(pHarness.get(), 1.0);
    pOutput = PushPull(pHarness.get(), pInput.get());
    // Back at factor 1 the stage has to return to handing the input on and not copy it at scale
    // one.
    EXPECT_EQ(pOutput.get(), pInput.get());
}

// Left to whoever shows the frames, the factor is kept and read back but every frame passes
// unchanged; applied again, it takes effect on the next frame.
TEST_F(ZoomInOutElementTest, NotAppliedTheFactorIsKeptAndFramesPassUnchanged)
{
    constexpr int kWidth = 200;
    constexpr int kHeight = 160;
    const GstVideoInfo info = BgrInfo(kWidth, kHeight);
    CGstBufferPtr pInput = RampFrame(info);
    CHarnessPtr pHarness = NewHarness(kWidth, kHeight);
    g_object_set(pHarness->element, "apply", FALSE, nullptr);
    SetFactor(pHarness.get(), 2.0);
    double dFactor = 0.0;
    g_object_get(pHarness->element, "zoom-factor", &dFactor, nullptr);
    EXPECT_EQ(dFactor, 2.0);
    CGstBufferPtr pOutput = PushPull(pHarness.get(), pInput.get());
    // The same pointer shows that the frame was not touched, although the factor of 2 was stored
    // and read back.
    EXPECT_EQ(pOutput.get(), pInput.get());

    g_object_set(pHarness->element, "apply", TRUE, nullptr);
    pOutput = PushPull(pHarness.get(), pInput.get());
    ASSERT_NE(pOutput, nullptr);
    EXPECT_NE(pOutput.get(), pInput.get());
    const CBgrView view(pOutput.get(), info);
    EXPECT_NEAR(view.At(0, 0)[0], RampValue(SourceOf(0, kWidth, 2.0), kWidth), 1.1);
}

TEST_F(ZoomInOutElementTest, FactorSetFromAnotherThreadWhileFramesFlow)
{
    // Every frame must be the whole picture at one of the factors, never a mixture.
    constexpr int kWidth = 385;
    constexpr int kHeight = 289;
    const double factors[] = {1.0, 2.0, 0.85};
    const GstVideoInfo info = BgrInfo(kWidth, kHeight);
    CGstBufferPtr pInput = RampFrame(info);

    std::vector<CGstBufferPtr> references;
    for (double dFactor : factors) {
        CHarnessPtr pHarness = NewHarness(kWidth, kHeight);
        SetFactor(pHarness.get(), dFactor);
        // At factor 1 the stage returns the buffer it was given. A deep copy keeps that reference
        // picture apart from pInput, which is pushed again and again below.
        CGstBufferPtr pFresh(gst_buffer_copy_deep(pInput.get()));
        references.push_back(PushPull(pHarness.get(), pFresh.get()));
        ASSERT_NE(references.back(), nullptr);
    }

    CHarnessPtr pHarness = NewHarness(kWidth, kHeight);
    std::atomic<bool> bStop{false};
    // The thread uses the harness, the factors and the stop flag by reference, so it has to be
    // joined before they go out of scope.
    std::thread setter([&] {
        for (unsigned i = 0; !bStop.load(); ++i)
            SetFactor(pHarness.get(), factors[i % 3]);
    });

    bool seen[3] = {false, false, false};
    // On a busy machine the setter may not run for a while: frames flow until every factor
    // was seen, within a generous bound.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    for (int nFrame = 0; !(seen[0] && seen[1] && seen[2]) && std::chrono::steady_clock::now() < deadline;
         ++nFrame) {
        CGstBufferPtr pOutput = PushPull(pHarness.get(), pInput.get());
        ASSERT_NE(pOutput, nullptr);
        const CBgrView view(pOutput.get(), info);
        bool bKnown = false;
        for (int i = 0; i < 3; ++i) {
            const CBgrView reference(references[i].get(), info);
            // Whole frames are compared, so one that took its rows from one factor and its columns
            // from another would match none of the references.
            if (view.SamePixels(reference)) {
                seen[i] = bKnown = true;
                break;
            }
        }
        if (!bKnown) {
            // FAIL leaves the test at once, and destroying a thread that was not joined ends the
            // program, so it is stopped and joined first.
            bStop = true;
            setter.join();
            FAIL() << "frame " << nFrame << " is none of the factors' pictures";
        }
    }
    bStop = true;
    setter.join();
    // The loop also ends at the deadline, so this tells a full set of factors from time running
    // out.
    EXPECT_TRUE(seen[0] && seen[1] && seen[2]);
}

TEST_F(ZoomInOutElementTest, RefusesFormatsOtherThanBgr)
{
    // NewHarness would set BGR caps, so the harness is made by hand here.
    CHarnessPtr pHarness(gst_harness_new(kZoomInOutFactoryName));
    gst_harness_set_src_caps_str(pHarness.get(), "video/x-raw, format=RGB, width=64, height=48, framerate=30/1");
    GstVideoInfo info;
    gst_video_info_set_format(&info, GST_VIDEO_FORMAT_RGB, 64, 48);
    // The buffer has the right size for its caps, which leaves the format as the reason for the
    // refusal. Its contents are never set, as no picture is expected.
    EXPECT_EQ(gst_harness_push(pHarness.get(), gst_buffer_new_allocate(nullptr, GST_VIDEO_INFO_SIZE(&info), nullptr)),
              GST_FLOW_NOT_NEGOTIATED);
}
}
