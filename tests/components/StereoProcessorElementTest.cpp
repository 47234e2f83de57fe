/*
 * Pushes synthetic side-by-side BGR frames through the stereo stage in a GStreamer harness and
 * checks the size, format and pixels that come out; the caps mapping is tested on a bare element
 * without a harness. A frame's path is NewHarness, Apply for the settings, PushPull, then a
 * CBgrView over the output. Expected pixels come either from a table worked out by hand or from
 * ExpectedStereoPixel. Settings stay on a stage until replaced, so Apply has to come before the
 * push it is meant for. The last test changes settings from a second thread while the first keeps
 * pushing.
 */
#include "ComponentsPlugin.h"
#include "StereoProcessorElement.h"
#include "StereoTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace
{
std::string CapsText(const GstCaps* pCaps)
{
    // The string is newly allocated and belongs to the caller, so it is copied before g_free
    // releases it.
    gchar* pszText = gst_caps_to_string(pCaps);
    std::string sText = pszText;
    g_free(pszText);
    return sText;
}

CStereoSettings Settings(bool bEnable, int nMode, int nColour = 0, bool bSwap = false, int nOffsetX = 0,
                         int nOffsetY = 0)
{
    CStereoSettings settings;
    settings.bEnable = bEnable;
    settings.nMode = nMode;
    settings.nColour = nColour;
    settings.bSwapEyes = bSwap;
    settings.nOffsetX = nOffsetX;
    settings.nOffsetY = nOffsetY;
    return settings;
}

class StereoProcessorElementTest : public ::testing::Test
{
protected:
    // Runs once before the first test of the suite. GStreamer has to be initialised before the
    // components register, and NewHarness can find the stage by its factory name only after that.
    static void SetUpTestSuite()
    {
        gst_init(nullptr, nullptr);
        ASSERT_TRUE(RegisterComponents());
    }

    // A harness around a new stage fed side-by-side frames of nInputWidth x nHeight.
    static CHarnessPtr NewHarness(int nInputWidth, int nHeight)
    {
        CHarnessPtr pHarness(gst_harness_new(kStereoProcessorFactoryName));
        gst_harness_set_src_caps_str(pHarness.get(), BgrCapsString(nInputWidth, nHeight).c_str());
        return pHarness;
    }

    static void Apply(GstHarness* pHarness, const CStereoSettings& settings)
    {
        // All six properties are written, so nothing from the previous case lingers when a harness
        // is reused. The call is variadic and reads each boolean as a gboolean, hence the casts;
        // the final nullptr ends the list.
        g_object_set(pHarness->element, "enable", static_cast<gboolean>(settings.bEnable), "swap-eyes",
                     static_cast<gboolean>(settings.bSwapEyes), "colour", settings.nColour, "mode", settings.nMode,
                     "offset-x", settings.nOffsetX, "offset-y", settings.nOffsetY, nullptr);
    }

    static CGstBufferPtr PushPull(GstHarness* pHarness, GstBuffer* pInput)
    {
        // gst_harness_push takes over one reference. The extra one leaves the caller's frame alive
        // for the next push, and because the buffer is then shared, it is not writable for the
        // stage.
        if (gst_harness_push(pHarness, gst_buffer_ref(pInput)) != GST_FLOW_OK)
            return nullptr;
        return CGstBufferPtr(gst_harness_pull(pHarness));
    }

    // Runs each settings case through one stage on frames of the size and compares every pixel.
    static void ExpectOutputs(int nInputWidth, int nHeight, const std::vector<CStereoSettings>& cases)
    {
        // A single harness serves all cases, so each one after the first also tests a change of
        // settings on a stage that has already produced frames.
        CHarnessPtr pHarness = NewHarness(nInputWidth, nHeight);
        const GstVideoInfo inInfo = BgrInfo(nInputWidth, nHeight);
        // Integer division drops an odd last column: an input 771 wide gives eyes and output of
        // 385.
        const GstVideoInfo outInfo = BgrInfo(nInputWidth / 2, nHeight);
        const CGstBufferPtr pInput = MakePairFrame(inInfo);
        const CEyes eyes = TestEyes(nInputWidth / 2, nHeight);
        for (const CStereoSettings& settings : cases) {
            SCOPED_TRACE(Describe(settings));
            Apply(pHarness.get(), settings);
            const CGstBufferPtr pOutput = PushPull(pHarness.get(), pInput.get());
            // A failed assertion leaves this helper but not the test that called it, so a later
            // ExpectOutputs call in the same test still runs.
            ASSERT_NE(pOutput, nullptr);
            const CBgrView view(pOutput.get(), outInfo);
            EXPECT_TRUE(IsStereoOutput(view, settings, eyes));
        }
    }
};

TEST_F(StereoProcessorElementTest, TheOutputIsOneEyeWideAndAsHighAsTheInput)
{
    // The middle size has padded rows on both sides; the other two have row lengths that are
    // already multiples of four (48 and 24 bytes, 7680 and 3840).
    for (const auto& [nInputWidth, nHeight] : {std::pair{16, 6}, std::pair{770, 289}, std::pair{2560, 960}}) {
        SCOPED_TRACE(std::to_string(nInputWidth) + "x" + std::to_string(nHeight));
        CHarnessPtr pHarness = NewHarness(nInputWidth, nHeight);
        const GstVideoInfo inInfo = BgrInfo(nInputWidth, nHeight);
        // The temporary input frame lives until the end of this statement, which is long enough
        // because PushPull pushes a reference of its own.
        const CGstBufferPtr pOutput = PushPull(pHarness.get(), MakePairFrame(inInfo).get());
        ASSERT_NE(pOutput, nullptr);
        const CGstObjectPtr<GstPad> pSrc(gst_element_get_static_pad(pHarness->element, "src"));
        // The source pad has current caps only once a format has been negotiated, which the push
        // above brings about, so this has to follow it.
        const CGstCapsPtr pCaps(gst_pad_get_current_caps(pSrc.get()));
        GstVideoInfo outInfo;
        ASSERT_TRUE(gst_video_info_from_caps(&outInfo, pCaps.get()));
        EXPECT_EQ(GST_VIDEO_INFO_FORMAT(&outInfo), GST_VIDEO_FORMAT_BGR);
        EXPECT_EQ(GST_VIDEO_INFO_WIDTH(&outInfo), nInputWidth / 2);
        EXPECT_EQ(GST_VIDEO_INFO_HEIGHT(&outInfo), nHeight);
        // The size includes row padding: for 385 x 289 it is 1156 * 289 = 334084 bytes, not 1155 *
        // 289.
        EXPECT_EQ(gst_buffer_get_size(pOutput.get()), GST_VIDEO_INFO_SIZE(&outInfo));
    }
}

// A format asked for behind the stage asks the camera for the same format twice as wide, and
// the camera's format gives one eye's width behind it.
TEST_F(StereoProcessorElementTest, FormatsMapBetweenTheCameraAndOneEye)
{
    const CGstElementPtr pStage = OwnGstObject(gst_element_factory_make(kStereoProcessorFactoryName, nullptr));
    auto* pTransform = GST_BASE_TRANSFORM(pStage.get());
    // Caps on the sink side are halved and caps on the source side doubled, for single values,
    // lists and ranges alike. Halving rounds down, so [ 3, 1001 ] gives [ 1, 500 ], and a width of
    // 1 leaves no eye at all. Doubling must stay within a signed 32-bit int: the upper end of a
    // range is capped at 2147483647, while the single width 1073741824 would become 2147483648 and
    // so has no counterpart.
    const struct
    {
        const char* pszGiven;
        GstPadDirection eDirection; // the pad the given caps are on
        const char* pszExpected;
    } cases[] = {
        {"video/x-raw, format=BGR, width=640, height=480", GST_PAD_SRC,
         "video/x-raw, format=BGR, width=1280, height=480"},
        {"video/x-raw, format=BGR, width=1280, height=480", GST_PAD_SINK,
         "video/x-raw, format=BGR, width=640, height=480"},
        {"video/x-raw, format=BGR, width=771, height=3", GST_PAD_SINK, "video/x-raw, format=BGR, width=385, height=3"},
        {"video/x-raw, format=BGR, width={ 640, 1280 }", GST_PAD_SRC, "video/x-raw, format=BGR, width={ 1280, 2560 }"},
        {"video/x-raw, format=BGR, width=[ 3, 1001 ]", GST_PAD_SINK, "video/x-raw, format=BGR, width=[ 1, 500 ]"},
        {"video/x-raw, format=BGR, width=[ 1, 2147483647 ]", GST_PAD_SRC,
         "video/x-raw, format=BGR, width=[ 2, 2147483647 ]"},
        {"video/x-raw, format=BGR, width=1", GST_PAD_SINK, "EMPTY"},
        {"video/x-raw, format=BGR, width=1073741824", GST_PAD_SRC, "EMPTY"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszGiven);
        const CGstCapsPtr pGiven(gst_caps_from_string(c.pszGiven));
        // GStreamer parses the text EMPTY as caps without any structure, so the impossible widths
        // go through the same comparison as the others.
        const CGstCapsPtr pExpected(gst_caps_from_string(c.pszExpected));
        // Calls the class function directly, so no pads need linking and no data flows. The
        // nullptr is the filter, meaning the result is not narrowed. The returned caps are owned
        // by the caller.
        const CGstCapsPtr pResult(
            GST_BASE_TRANSFORM_GET_CLASS(pTransform)->transform_caps(pTransform, c.eDirection, pGiven.get(), nullptr));
        EXPECT_TRUE(gst_caps_is_equal(pResult.get(), pExpected.get())) << CapsText(pResult.get());
    }
}

// Exact bytes on a 2 x 8 x 6 pair for a few cases worked out by hand.
TEST_F(StereoProcessorElementTest, KnownPixelsOfEachOutput)
{
    CHarnessPtr pHarness = NewHarness(16, 6);
    const GstVideoInfo outInfo = BgrInfo(8, 6);
    const CGstBufferPtr pInput = MakePairFrame(BgrInfo(16, 6));
    // These numbers do not go through ExpectedStereoPixel, so a misreading shared by that helper
    // and the stage would still show here. Channels are in the order blue, green, red. Red-cyan at
    // (2, 1), for example, takes blue 202 and green 245 from the right eye and red 138 from the
    // left; swapping the eyes turns that into 11, 74 and 58.
    const struct
    {
        CStereoSettings settings;
        int x, y;
        CPixel expected;
    } cases[] = {
        // Left eye (2, 1): i = 10 -> 11, 74, 138. Right eye (2, 1): 202, 245, 58.
        {Settings(false, 3), 2, 1, {11, 74, 138}},
        {Settings(true, 0), 2, 1, {11, 74, 138}},
        {Settings(true, 3, 0), 2, 1, {202, 245, 138}}, // red-cyan
        {Settings(true, 3, 1), 2, 1, {0, 245, 138}},   // red-green
        {Settings(true, 3, 2), 2, 1, {202, 0, 138}},   // red-blue
        {Settings(true, 3, 3), 2, 1, {202, 74, 58}},   // green-magenta
        {Settings(true, 3, 4), 2, 1, {202, 74, 138}},  // yellow-blue
        {Settings(true, 3, 0, true), 2, 1, {11, 74, 58}},
        {Settings(true, 2), 2, 0, {3, 66, 130}},  // even line: left eye (2, 0)
        {Settings(true, 2), 2, 1, {202, 245, 58}}, // odd line: right eye
        // Right eye moved right by 1 and up by 1: (2, 1) shows right eye (1, 2), i = 17.
        {Settings(true, 2, 0, false, 1, 1), 2, 1, {209, 238, 65}},
        {Settings(true, 2, 0, false, 1, 1), 0, 1, {0, 0, 0}},
        {Settings(true, 2, 0, false, 0, 1), 2, 5, {0, 0, 0}},
        {Settings(true, 3, 0, false, -1, 0), 7, 1, {0, 0, 143}}, // left eye red, no right eye
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Describe(c.settings) + " at " + std::to_string(c.x) + "," + std::to_string(c.y));
        Apply(pHarness.get(), c.settings);
        const CGstBufferPtr pOutput = PushPull(pHarness.get(), pInput.get());
        ASSERT_NE(pOutput, nullptr);
        const CBgrView view(pOutput.get(), outInfo);
        const CPixel actual = view.At(c.x, c.y);
        // The channels are bytes, which a stream would print as characters without the conversion
        // to int.
        EXPECT_EQ(actual, c.expected) << int(actual[0]) << "," << int(actual[1]) << "," << int(actual[2]);
    }
}

// Every mode, colour pair, eye swap and offset on a 2 x 8 x 6 pair, whole frames compared.
TEST_F(StereoProcessorElementTest, EveryModeColourSwapAndOffsetGivesItsPicture)
{
    // Cases outside the colour loop. With the stage disabled, or with a mode other than 2 or 3 (0,
    // 1, 4, -7), the whole picture is one eye: the left, or the right when swapped. Offsets have
    // no effect then, which the second case checks with 3 and 2.
    std::vector<CStereoSettings> cases = {
        Settings(false, 3), Settings(false, 2, 0, true, 3, 2), Settings(true, 0), Settings(true, 1),
        Settings(true, 4), Settings(true, -7, 2, true), Settings(true, 2), Settings(true, 2, 0, true),
    };
    // ExpectedStereoPixel uses the colour as an index into its table of five channel strings, so a
    // further colour pair needs a row there too.
    for (int nColour = 0; nColour < kStereoColourCount; ++nColour) {
        for (const bool bSwap : {false, true})
            cases.push_back(Settings(true, 3, nColour, bSwap));
    }
    // Offsets in both directions on both axes. On an eye of 8 x 6, an offset of 8 across or -6
    // down moves the right eye fully out of the picture, so its share must be black: x - 8 is
    // below 0 for every x up to 7. The last pair takes both offsets to their limits at once.
    for (const int nMode : {2, 3}) {
        for (const auto& [nOffsetX, nOffsetY] : {std::pair{1, 0}, std::pair{-3, 0}, std::pair{0, 2}, std::pair{0, -1},
                                                  std::pair{2, -2}, std::pair{8, 0}, std::pair{0, -6},
                                                  std::pair{-kMaxStereoOffset, kMaxStereoOffset}}) {
            cases.push_back(Settings(true, nMode, 3, false, nOffsetX, nOffsetY));
            cases.push_back(Settings(true, nMode, 4, true, nOffsetX, nOffsetY));
        }
    }
    ExpectOutputs(16, 6, cases);
}

// Odd sizes give padded rows on both sides (2310 -> 2312 and 1155 -> 1156 bytes).
TEST_F(StereoProcessorElementTest, OddSizesKeepEveryRowInPlace)
{
    // The test pattern repeats with (x + 8 * y) % 48, so on eyes this large an offset shows in the
    // interior only if 8 * offset y - offset x is not a multiple of 48. Here the values are -29,
    // 49 and 600, which leave remainders of 19, 1 and 24. Keep to this when adding offsets.
    ExpectOutputs(2 * 385, 289,
                  {Settings(false, 3), Settings(true, 2, 0, true, 5, -3), Settings(true, 3, 0, false, -17, 4),
                   Settings(true, 3, 4, true, 200, 100)});
    // With 771 columns the last one belongs to neither eye and must not shift the rows: 2313 bytes
    // are padded to 2316, and the right eye still starts at column 385.
    ExpectOutputs(2 * 385 + 1, 289, {Settings(true, 3, 1, false, 3, 1), Settings(true, 2, 0, true)});
}

// Sets, one property at a time as the UI does, those in which `to` differs from `from`.
void SetChangedProperties(GstElement* pStage, const CStereoSettings& from, const CStereoSettings& to)
{
    // Each g_object_set is a separate call, so a frame may be processed between two of them. When
    // `from` and `to` differ in one property, a single call is made and no in-between state
    // exists. `from` has to match what the stage currently holds, or a difference is missed.
    if (from.bEnable != to.bEnable)
        g_object_set(pStage, "enable", static_cast<gboolean>(to.bEnable), nullptr);
    if (from.bSwapEyes != to.bSwapEyes)
        g_object_set(pStage, "swap-eyes", static_cast<gboolean>(to.bSwapEyes), nullptr);
    if (from.nColour != to.nColour)
        g_object_set(pStage, "colour", to.nColour, nullptr);
    if (from.nMode != to.nMode)
        g_object_set(pStage, "mode", to.nMode, nullptr);
    if (from.nOffsetX != to.nOffsetX)
        g_object_set(pStage, "offset-x", to.nOffsetX, nullptr);
    if (from.nOffsetY != to.nOffsetY)
        g_object_set(pStage, "offset-y", to.nOffsetY, nullptr);
}

// The UI thread changes one property at a time while frames flow: every frame shows one of
// the settings the stage went through, never a mixture.
TEST_F(StereoProcessorElementTest, SettingsFromAnotherThreadTakeEffectOnWholeFrames)
{
    constexpr int nInputWidth = 2 * 97;
    constexpr int nHeight = 61;
    CHarnessPtr pHarness = NewHarness(nInputWidth, nHeight);
    const GstVideoInfo outInfo = BgrInfo(nInputWidth / 2, nHeight);
    const CGstBufferPtr pInput = MakePairFrame(BgrInfo(nInputWidth, nHeight));
    const CEyes eyes = TestEyes(nInputWidth / 2, nHeight);

    // Each state differs from the one before in one property.
    const std::vector<CStereoSettings> states = {
        Settings(true, 3, 0),           Settings(true, 3, 4),           Settings(true, 2, 4),
        Settings(true, 2, 4, false, 5), Settings(true, 2, 4, true, 5),  Settings(true, 2, 4, true, 5, -3),
        Settings(true, 3, 4, true, 5, -3), Settings(false, 3, 4, true, 5, -3)};
    // One finished picture per state, built in advance so that the loop below only compares. The
    // pictures must differ from one another, because the search stops at the first match and a
    // duplicate further on would never be marked as seen.
    std::vector<CGstBufferPtr> references;
    for (const CStereoSettings& state : states)
        references.push_back(
            MakeBgrFrame(outInfo, [&](int x, int y) { return ExpectedStereoPixel(state, eyes, x, y); }));

    // The setter thread starts by comparing with states[0], so the stage has to be in that state
    // before the thread runs.
    Apply(pHarness.get(), states.front());
    std::atomic<bool> bStop{false};
    std::thread setter([&] {
        // Forth through the states and back.
        while (!bStop.load()) {
            // Going back step by step matters: a jump from the last state to the first would
            // change five properties in five calls, and frames in between would match no
            // reference.
            for (size_t i = 0; i + 1 < states.size(); ++i) {
                SetChangedProperties(pHarness->element, states[i], states[i + 1]);
                std::this_thread::yield();
            }
            // Counts down to 1 and sets state i - 1, so the unsigned index does not wrap and the
            // stage is back in states[0] for the next round.
            for (size_t i = states.size() - 1; i > 0; --i) {
                SetChangedProperties(pHarness->element, states[i], states[i - 1]);
                std::this_thread::yield();
            }
        }
    });

    // Until every state has been seen; the deadline only ends a run that cannot succeed.
    const auto tDeadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    std::vector<bool> seen(states.size(), false);
    int nFrame = 0;
    // How many frames this takes depends on how the two threads are scheduled, so the loop waits
    // for coverage, not for a fixed count.
    for (; std::chrono::steady_clock::now() < tDeadline && std::find(seen.begin(), seen.end(), false) != seen.end();
         ++nFrame) {
        const CGstBufferPtr pOutput = PushPull(pHarness.get(), pInput.get());
        ASSERT_NE(pOutput, nullptr);
        const CBgrView view(pOutput.get(), outInfo);
        bool bKnown = false;
        for (size_t i = 0; i < references.size() && !bKnown; ++i) {
            const CBgrView reference(references[i].get(), outInfo);
            if (view.SamePixels(reference))
                seen[i] = bKnown = true;
        }
        if (!bKnown) {
            // FAIL returns from the test, and destroying a thread that is still joinable ends the
            // program. The thread also uses the harness and states by reference, so it has to
            // finish before they go.
            bStop = true;
            setter.join();
            FAIL() << "frame " << nFrame << " shows none of the settings";
        }
    }
    bStop = true;
    setter.join();
    // Falls short only when the deadline passed first; the frame count then tells a slow run from
    // one in which some state did not appear.
    EXPECT_EQ(std::count(seen.begin(), seen.end(), true), static_cast<long>(states.size())) << nFrame << " frames";
}
}
