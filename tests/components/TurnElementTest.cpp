/*
 * Checks the turning element on BGR frames in two ways: against GStreamer's videoflip for eight
 * directions and three sizes, and against source pixels worked out by hand while the direction
 * changes on a running stage. NewHarness sets the direction and input format, and PushPull returns
 * the output frame together with the layout negotiated for it. That layout is needed to read the
 * frame, since a quarter turn swaps width and height and changes the row padding.
 */
#include "ComponentsPlugin.h"
#include "GstTestSupport.h"
#include "TurnElement.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// Each pixel different, so that a pixel taken from the wrong place shows.
CPixel Distinct(int x, int y)
{
    // Blue holds x and green holds y, so pixels stay distinct as long as both are below 256.
    // Distinct(7, 3), for example, is 7, 3 and 49 + 39 = 88.
    return {static_cast<uint8_t>(x), static_cast<uint8_t>(y), static_cast<uint8_t>((x * 7 + y * 13) & 0xFF)};
}

class TurnElementTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        gst_init(nullptr, nullptr);
        ASSERT_TRUE(RegisterComponents());
    }

    static CHarnessPtr NewHarness(const char* pszFactory, int nMethod, int nWidth, int nHeight)
    {
        CHarnessPtr pHarness(gst_harness_new(pszFactory));
        // The direction is set before the caps so that the first negotiation already uses it. The
        // same property name works for both factories used here, which lets them share this
        // function.
        g_object_set(pHarness->element, "video-direction", nMethod, nullptr);
        gst_harness_set_src_caps_str(pHarness.get(), BgrCapsString(nWidth, nHeight).c_str());
        return pHarness;
    }

    // The frame out and its layout as the caps downstream say.
    static CGstBufferPtr PushPull(GstHarness* pHarness, GstBuffer* pInput, GstVideoInfo& outInfo)
    {
        // The push consumes a reference; the extra one keeps the input usable for the other
        // element and for later steps.
        if (gst_harness_push(pHarness, gst_buffer_ref(pInput)) != GST_FLOW_OK)
            return nullptr;
        CGstBufferPtr pOutput(gst_harness_pull(pHarness));
        // Read after the frame has come through, because a new direction may bring new caps with
        // it. The harness's sink pad is the one that receives the element's output.
        const CGstCapsPtr pCaps(gst_pad_get_current_caps(pHarness->sinkpad));
        if (!pCaps || !gst_video_info_from_caps(&outInfo, pCaps.get()))
            return nullptr;
        return pOutput;
    }
};

// The stock flip element is the reference for what each direction means. The sizes cover a
// single pixel, rows padded to four bytes, and more than one tile of 64 each way.
TEST_F(TurnElementTest, EveryDirectionTurnsAsTheStockFlipElementDoes)
{
    static constexpr GstVideoOrientationMethod kMethods[] = {
        GST_VIDEO_ORIENTATION_IDENTITY, GST_VIDEO_ORIENTATION_90R, GST_VIDEO_ORIENTATION_180,
        GST_VIDEO_ORIENTATION_90L,      GST_VIDEO_ORIENTATION_HORIZ, GST_VIDEO_ORIENTATION_VERT,
        GST_VIDEO_ORIENTATION_UL_LR,    GST_VIDEO_ORIENTATION_UR_LL};
    // Rows of 3, 21 and 390 bytes are padded to 4, 24 and 392. After a quarter turn, 7 x 5 has
    // rows of 15 bytes padded to 16. With tiles of 64, 130 x 67 leaves incomplete tiles of 2
    // columns and 3 rows at the edges.
    for (const auto& [nWidth, nHeight] : {std::pair{1, 1}, std::pair{7, 5}, std::pair{130, 67}}) {
        const GstVideoInfo info = BgrInfo(nWidth, nHeight);
        CGstBufferPtr pInput = MakeBgrFrame(info, Distinct);
        for (const GstVideoOrientationMethod method : kMethods) {
            SCOPED_TRACE(std::to_string(nWidth) + "x" + std::to_string(nHeight) + " direction " + std::to_string(method));
            CHarnessPtr pOurs = NewHarness(kTurnFactoryName, method, nWidth, nHeight);
            CHarnessPtr pStock = NewHarness("videoflip", method, nWidth, nHeight);
            GstVideoInfo oursInfo, stockInfo;
            CGstBufferPtr pTurned = PushPull(pOurs.get(), pInput.get(), oursInfo);
            CGstBufferPtr pFlipped = PushPull(pStock.get(), pInput.get(), stockInfo);
            ASSERT_NE(pTurned, nullptr);
            ASSERT_NE(pFlipped, nullptr);
            const CBgrView turned(pTurned.get(), oursInfo);
            const CBgrView flipped(pFlipped.get(), stockInfo);
            ASSERT_TRUE(turned.IsMapped() && flipped.IsMapped());
            // The sizes are compared separately so that a wrong side length is reported as such
            // and not just as differing pixels.
            EXPECT_EQ(turned.Width(), flipped.Width());
            EXPECT_EQ(turned.Height(), flipped.Height());
            EXPECT_TRUE(turned.SamePixels(flipped));
            if (method == GST_VIDEO_ORIENTATION_IDENTITY) {
                // Comparing addresses is conclusive because pInput still holds its buffer, so a
                // new buffer cannot have been given the same address.
                EXPECT_EQ(pTurned.get(), pInput.get()) << "upright, the frame is handed on without a copy";
            }
        }
    }
}

// Each new direction takes effect on the next frame, whether it changes the sides or not.
TEST_F(TurnElementTest, ANewDirectionWhileFramesFlowTakesEffectOnTheNextFrame)
{
    // The sides differ, so a quarter turn is visible in the size as well: 8 x 4 becomes 4 x 8.
    const GstVideoInfo info = BgrInfo(8, 4);
    CGstBufferPtr pInput = MakeBgrFrame(info, Distinct);
    CHarnessPtr pHarness = NewHarness(kTurnFactoryName, GST_VIDEO_ORIENTATION_IDENTITY, 8, 4);
    struct CStep
    {
        GstVideoOrientationMethod method;
        int nWidth, nHeight;
        CPixel topLeft;     // where the turned picture's top left pixel comes from
    };
    // The order covers both kinds of change: 90R to 90L keeps 4 x 8 and alters only the picture,
    // while 90L to 180 also goes back to 8 x 4. Turning right brings the bottom left pixel (0, 3)
    // to the top left, and turning left brings the top right one (7, 0). Mirroring also brings (7,
    // 0) there, so those two steps are told apart by their size.
    const CStep steps[] = {
        {GST_VIDEO_ORIENTATION_IDENTITY, 8, 4, Distinct(0, 0)},
        {GST_VIDEO_ORIENTATION_90R, 4, 8, Distinct(0, 3)},
        {GST_VIDEO_ORIENTATION_90L, 4, 8, Distinct(7, 0)},
        {GST_VIDEO_ORIENTATION_180, 8, 4, Distinct(7, 3)},
        {GST_VIDEO_ORIENTATION_HORIZ, 8, 4, Distinct(7, 0)},
        {GST_VIDEO_ORIENTATION_IDENTITY, 8, 4, Distinct(0, 0)},
    };
    for (const CStep& step : steps) {
        SCOPED_TRACE("direction " + std::to_string(step.method));
        // Set on the same harness between two pushes, so the very next frame has to show it.
        g_object_set(pHarness->element, "video-direction", step.method, nullptr);
        GstVideoInfo outInfo;
        CGstBufferPtr pTurned = PushPull(pHarness.get(), pInput.get(), outInfo);
        ASSERT_NE(pTurned, nullptr);
        EXPECT_EQ(GST_VIDEO_INFO_WIDTH(&outInfo), step.nWidth);
        EXPECT_EQ(GST_VIDEO_INFO_HEIGHT(&outInfo), step.nHeight);
        const CBgrView turned(pTurned.get(), outInfo);
        EXPECT_EQ(turned.At(0, 0), step.topLeft);
    }
}

} // namespace
