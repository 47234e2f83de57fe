// The threshold element in GstHarness: formats, buffers and their metadata, each setting's
// effect, the control calls, and registration.
#include "AppUtility.h"
#include "FrameProcessing.h"
#include "GstOwners.h"
#include "LevelTableMeta.h"
#include "TestFrame.h"
#include "ThresholdControl.h"
#include "ThresholdControlContract.h"

#include <gst/check/gstharness.h>
#include <gst/gst.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

// Deleter for CHarnessPtr. gst_harness_teardown frees the harness together with the element it
// holds, so a test that ends early at a failed ASSERT still releases both.
struct CHarnessTeardown
{
    void operator()(GstHarness* pHarness) const { gst_harness_teardown(pHarness); }
};
using CHarnessPtr = std::unique_ptr<GstHarness, CHarnessTeardown>;

// The odd width gives rows of 385 × 3 = 1155 bytes, which GStreamer rounds up to a stride of 1156.
// Each row thus ends in one padding byte, which the tests can watch for stray writes.
constexpr int Width = 385;
constexpr int Height = 289;

// The framerate is part of the string because a caps event needs fixed caps, with one value for
// every field.
std::string BgrCaps(int width = Width, int height = Height)
{
    return "video/x-raw, format=BGR, width=" + std::to_string(width) +
           ", height=" + std::to_string(height) + ", framerate=30/1";
}

std::vector<uint8_t> BytesOf(GstBuffer* pBuffer)
{
    // gst_buffer_extract copies out whatever memory blocks the buffer is made of, so the result
    // stays valid after the buffer is released and the buffer itself is not changed.
    std::vector<uint8_t> bytes(gst_buffer_get_size(pBuffer));
    gst_buffer_extract(pBuffer, 0, bytes.data(), bytes.size());
    return bytes;
}

// The new buffer owns a copy of the bytes, so work done in place on it cannot alter the caller's
// frame, which stays usable as the reference.
CGstBufferPtr BufferOf(const std::vector<uint8_t>& bytes)
{
    return CGstBufferPtr(gst_buffer_new_memdup(bytes.data(), bytes.size()));
}

// Emits an action signal that takes one int and returns one. The arguments travel as varargs and
// are read by the signal's own signature, so a signal with other parameters, such as one for a
// pair of offsets, must not go through here.
gint Emit(GstElement* pElement, const char* signal, gint value)
{
    // For an unknown signal name GLib only logs a message and leaves this variable alone, so the
    // caller then gets -1.
    gint result = -1;
    g_signal_emit_by_name(pElement, signal, value, &result);
    return result;
}

// Only for properties of type int: g_object_get writes through the pointer by the property's own
// type, which the compiler cannot check.
gint IntProperty(GstElement* pElement, const char* name)
{
    gint value = 0;
    g_object_get(pElement, name, &value, nullptr);
    return value;
}

// What ProcessFrame makes of a top-down frame: the element must give exactly this.
std::vector<uint8_t> Processed(std::vector<uint8_t> bytes, const ThresholdSettings& settings)
{
    // Works on the by-value parameter, so the caller's frame is untouched. The size is fixed to
    // Width by Height, so frames of another size must not be passed.
    ProcessFrame(bytes.data(), bytes.size(), Width, Height, 24, settings, RowOrder::TopDown);
    return bytes;
}

// Gives each test a fresh element, with its initial settings, inside its own harness. A test calls
// Start before its first push, unless it sends the caps events itself; settings may be changed
// before or after that.
class ThresholdFilterTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { gst_init(nullptr, nullptr); }

    void SetUp() override
    {
        // Creates the element by its factory name, links a pad to each side of it and sets it
        // playing, so frames can flow as soon as the caps are known.
        m_pHarness.reset(gst_harness_new(ThresholdFactoryName));
        ASSERT_NE(m_pHarness, nullptr);
    }

    // A borrowed pointer: the harness keeps the ownership, so it must not be released or used
    // after the fixture ends.
    GstElement* Element() const { return m_pHarness->element; }

    void Start(const std::string& caps = BgrCaps())
    {
        // The harness sends the caps and a segment on to the element. A buffer pushed before that
        // would have no format.
        gst_harness_set_src_caps_str(m_pHarness.get(), caps.c_str());
    }

    // Pushes a copy of the frame while the test keeps its own reference to the pushed buffer,
    // as an upstream element that still holds it would.
    std::vector<uint8_t> PushShared(const std::vector<uint8_t>& frame)
    {
        // With pInput still held, the extra reference below brings the count to 2. GStreamer calls
        // such a buffer not writable, so an element that changes pixels has to work on a copy.
        const CGstBufferPtr pInput = BufferOf(frame);
        // The push consumes the reference it is given. EXPECT is used here and not ASSERT, because
        // a fatal assertion can only stand in a function that returns void.
        EXPECT_EQ(gst_harness_push(m_pHarness.get(), gst_buffer_ref(pInput.get())), GST_FLOW_OK);
        const CGstBufferPtr pOutput(gst_harness_pull(m_pHarness.get()));
        EXPECT_EQ(BytesOf(pInput.get()), frame) << "the upstream buffer was written";
        return BytesOf(pOutput.get());
    }

    // Pushes a buffer that nobody else holds, which the element may process in place.
    std::vector<uint8_t> PushOwned(const std::vector<uint8_t>& frame)
    {
        // release() hands over the only reference, so the count is 1 and the buffer is writable.
        // Nothing is left here through which the input could be looked at afterwards.
        const CGstBufferPtr pOutput(
            gst_harness_push_and_pull(m_pHarness.get(), BufferOf(frame).release()));
        return BytesOf(pOutput.get());
    }

    // Destroyed with the fixture after each test, so no setting or caps pass from one test to the
    // next.
    CHarnessPtr m_pHarness;
};

TEST_F(ThresholdFilterTest, RefusesEveryFormatButBgr)
{
    const CGstObjectPtr<GstPad> pInput(gst_element_get_static_pad(Element(), "sink"));
    // GStreamer expects a stream-start event on a pad before any caps. It is sent by hand because
    // this test talks to the sink pad directly and does not call Start.
    ASSERT_TRUE(gst_pad_send_event(pInput.get(), gst_event_new_stream_start("formats")));
    for (const char* format : {"RGBx", "I420", "YUY2", "RGB", "BGRx"}) {
        const std::string text = "video/x-raw, format=" + std::string(format) +
                                 ", width=385, height=289, framerate=30/1";
        const CGstCapsPtr pCaps(gst_caps_from_string(text.c_str()));
        // Both ways in are tried: the query, by which upstream asks beforehand, and the event
        // itself, which upstream may send without asking.
        EXPECT_FALSE(gst_pad_query_accept_caps(pInput.get(), pCaps.get())) << format;
        EXPECT_FALSE(gst_pad_send_event(pInput.get(), gst_event_new_caps(pCaps.get()))) << format;
    }
    // Sent to the same pad after five refusals, which also shows that a refusal does not block a
    // later good format.
    const CGstCapsPtr pBgr(gst_caps_from_string(BgrCaps().c_str()));
    EXPECT_TRUE(gst_pad_query_accept_caps(pInput.get(), pBgr.get()));
    EXPECT_TRUE(gst_pad_send_event(pInput.get(), gst_event_new_caps(pBgr.get())));
}

TEST_F(ThresholdFilterTest, AcceptsBgrOfAnOddSizeAndHandsOnTheSameCaps)
{
    Start();
    Emit(Element(), ThresholdSignalSetMode, 1);
    const TestFrame page = TestFrame::TextPage(Width, Height);
    PushShared(page.bytes);
    // The comparison is by content, since the caps that come out need not be the same object. A
    // frame has been pushed first, so the caps have reached the harness's sink pad.
    const CGstCapsPtr pExpected(gst_caps_from_string(BgrCaps().c_str()));
    const CGstCapsPtr pOut(gst_pad_get_current_caps(m_pHarness->sinkpad));
    ASSERT_NE(pOut, nullptr);
    EXPECT_TRUE(gst_caps_is_equal(pOut.get(), pExpected.get()));
}

TEST_F(ThresholdFilterTest, RefusesADifferentFormatWhilePlayingUntilStopped)
{
    Start();
    Emit(Element(), ThresholdSignalSetMode, 1);
    const TestFrame page = TestFrame::TextPage(Width, Height);
    PushShared(page.bytes);
    const CGstObjectPtr<GstPad> pInput(gst_element_get_static_pad(Element(), "sink"));
    const CGstCapsPtr pSame(gst_caps_from_string(BgrCaps().c_str()));
    // Repeating the present caps in mid-stream must still be accepted; only a change is refused.
    EXPECT_TRUE(gst_pad_send_event(pInput.get(), gst_event_new_caps(pSame.get())));

    // The wider caps stay on the harness's pad and go again with every buffer.
    const CGstCapsPtr pWider(gst_caps_from_string(BgrCaps(Width + 1, Height).c_str()));
    // Caps events are sticky: the harness's pad stores this one even though the element refuses
    // it. The result is not checked here, as the refusal shows in the push that follows.
    gst_harness_push_event(m_pHarness.get(), gst_event_new_caps(pWider.get()));
    const TestFrame wider = TestFrame::TextPage(Width + 1, Height);
    EXPECT_EQ(gst_harness_push(m_pHarness.get(), BufferOf(wider.bytes).release()),
              GST_FLOW_NOT_NEGOTIATED);

    // After a stop they are taken.
    ASSERT_EQ(gst_element_set_state(Element(), GST_STATE_READY), GST_STATE_CHANGE_SUCCESS);
    // Going down to READY ends the stream and coming back begins a new one, so the element is no
    // longer tied to the first size.
    ASSERT_EQ(gst_element_set_state(Element(), GST_STATE_PLAYING), GST_STATE_CHANGE_SUCCESS);
    // No caps event is sent by hand this time: the wider caps stored on the harness's pad go ahead
    // of the buffer.
    EXPECT_EQ(gst_harness_push(m_pHarness.get(), BufferOf(wider.bytes).release()), GST_FLOW_OK);
}

TEST_F(ThresholdFilterTest, OutputKeepsTheTimesOffsetsAndFlags)
{
    Start();
    const TestFrame page = TestFrame::TextPage(Width, Height);
    // Only these two flags are compared, since a buffer can carry others, such as those of its
    // memory, that may differ in a copy.
    constexpr guint marks = GST_BUFFER_FLAG_DISCONT | GST_BUFFER_FLAG_DELTA_UNIT;
    const struct { const char* name; int mode; int inset; bool shared; guint flags; } cases[] = {
        {"no flags", 1, 0, true, 0},
        {"pass-through", 0, 0, true, marks},
        {"copied", 1, 0, true, marks},
        {"copied with inset", 2, 1, true, marks},
        {"in place", 1, 1, false, marks},
        {"in place, no flags", 2, 0, false, 0},
    };
    // The cases run on one element in a single stream. The one without flags comes first, so it
    // also shows that the first frame of a stream gets no DISCONT of its own.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Emit(Element(), ThresholdSignalSetMode, c.mode);
        Emit(Element(), ThresholdSignalSetInsetEnabled, c.inset);
        CGstBufferPtr pInput = BufferOf(page.bytes);
        GstBuffer* pIn = pInput.get();
        GST_BUFFER_PTS(pIn) = 40 * GST_MSECOND;
        GST_BUFFER_DTS(pIn) = 33 * GST_MSECOND;
        GST_BUFFER_DURATION(pIn) = 40 * GST_MSECOND;
        GST_BUFFER_OFFSET(pIn) = 7;
        GST_BUFFER_OFFSET_END(pIn) = 8;
        GST_BUFFER_FLAG_SET(pIn, c.flags);
        // In the shared cases pInput stays valid next to the pushed reference. In the others
        // release() leaves it empty, so the checks below may use only the address kept in pPushed.
        GstBuffer* pPushed = c.shared ? gst_buffer_ref(pIn) : pInput.release();
        const CGstBufferPtr pOut(gst_harness_push_and_pull(m_pHarness.get(), pPushed));
        EXPECT_EQ(GST_BUFFER_PTS(pOut.get()), 40 * GST_MSECOND);
        EXPECT_EQ(GST_BUFFER_DTS(pOut.get()), 33 * GST_MSECOND);
        EXPECT_EQ(GST_BUFFER_DURATION(pOut.get()), 40 * GST_MSECOND);
        EXPECT_EQ(GST_BUFFER_OFFSET(pOut.get()), 7u);
        EXPECT_EQ(GST_BUFFER_OFFSET_END(pOut.get()), 8u);
        EXPECT_EQ(GST_BUFFER_FLAGS(pOut.get()) & marks, c.flags);
        // Only a shared buffer whose pixels change calls for a copy. Pass-through hands on the
        // same buffer though it is shared, and an owned one is processed in place, so in both
        // cases the address must be the same.
        if (c.shared && c.mode != 0) {
            EXPECT_EQ(BytesOf(pInput.get()), page.bytes) << "the upstream buffer was written";
            EXPECT_NE(pOut.get(), pInput.get());
        } else {
            // Only the addresses are compared; pPushed is not a reference of the test's own and
            // must not be used to reach the buffer.
            EXPECT_EQ(pOut.get(), pPushed) << "no copy where none is needed";
        }
    }
}

TEST_F(ThresholdFilterTest, EachModeGivesItsPictureInCopiesAndInPlace)
{
    // The top 20 rows at blue 0, the rest at blue 200, green and red random: 20 × 385 pixels
    // of 385 × 289 give level 7700 × 255 / 385 / 289 = 17.6, so black; blue 200 gives 255.
    TestFrame frame(Width, Height);
    // The fixed seed makes the frame the same in every run. The fill covers the padding bytes too,
    // which gives the padding check below changing values to compare.
    std::mt19937 random(5);
    for (auto& byte : frame.bytes)
        byte = static_cast<uint8_t>(random());
    for (int row = 0; row < Height; ++row) {
        // Only the blue byte is overwritten. Green and red stay random, so a result that depended
        // on them would not come out even across a row.
        for (int x = 0; x < Width; ++x)
            frame.Pixel(x, row)[0] = row < 20 ? 0 : 200;
    }
    // Mode 1 gives pure black and white, and invert swaps the two. Mode 2 gives the level itself,
    // cut to a whole number: 20 × 255 / 289 = 17.6 becomes 17 and 289 × 255 / 289 is 255. Invert
    // is expected to change nothing there.
    const struct { int mode; int invert; uint8_t top; uint8_t rest; } cases[] = {
        {1, 0, 0, 255}, {1, 1, 255, 0}, {2, 0, 17, 255}, {2, 1, 17, 255},
    };
    Start();
    for (const auto& c : cases) {
        Emit(Element(), ThresholdSignalSetMode, c.mode);
        Emit(Element(), ThresholdSignalSetInvert, c.invert);
        for (const bool shared : {true, false}) {
            const std::vector<uint8_t> out = shared ? PushShared(frame.bytes)
                                                    : PushOwned(frame.bytes);
            // Fatal, because the loops below index the output by the input's size.
            ASSERT_EQ(out.size(), frame.bytes.size());
            for (int row = 0; row < Height; ++row) {
                const uint8_t expected = row < 20 ? c.top : c.rest;
                for (int x = 0; x < Width; ++x) {
                    const uint8_t* pixel = out.data() + frame.stride * row + 3 * x;
                    ASSERT_TRUE(pixel[0] == expected && pixel[1] == expected &&
                                pixel[2] == expected)
                        << "mode " << c.mode << " invert " << c.invert << " at " << x << ","
                        << row;
                }
                // The offset of the row's padding byte, right behind its last pixel: for row 1
                // that is 1156 + 1155 = 2311. It must come through unchanged in copies as well as
                // in place.
                const size_t padding = frame.stride * row + 3 * Width;
                ASSERT_EQ(out[padding], frame.bytes[padding]) << "padding of row " << row;
            }
        }
    }
}

TEST_F(ThresholdFilterTest, InsetSitsAtThePicturesBottomLeftShowingItsUpperRight)
{
    // Each pixel tells its column and its buffer row (the picture's rows from the top).
    TestFrame frame(Width, Height);
    // Blue and green hold the low 8 bits of column and row, and red holds the higher bits of both,
    // so no two pixels are alike. Column 338 in row 34 becomes blue 82, green 34, red 1, as 338 =
    // 256 + 82.
    for (int row = 0; row < Height; ++row) {
        for (int x = 0; x < Width; ++x)
            frame.Set(x, row, x & 0xFF, row & 0xFF, (x >> 8) | (row >> 8) << 4);
    }
    Start();
    // The mode is still the initial 0, so the inset is the only thing that changes the picture.
    Emit(Element(), ThresholdSignalSetInsetEnabled, 1);
    const std::vector<uint8_t> out = PushShared(frame.bytes);
    // Returns the three bytes at a column and a buffer row counted from the top; Height - 1 is
    // therefore the picture's bottom row.
    const auto pixel = [&](const std::vector<uint8_t>& bytes, int x, int row) {
        const uint8_t* p = bytes.data() + frame.stride * row + 3 * x;
        return std::vector<uint8_t>(p, p + 3);
    };
    // In buffer order: blue, green, red.
    const std::vector<uint8_t> border = {51, 189, 82};
    // The inset is 96 × 72 with a border 2 wide at the bottom and left, 1 at the top and right.
    EXPECT_EQ(pixel(out, 0, Height - 1), border);
    EXPECT_EQ(pixel(out, 95, Height - 1), border);
    // Column 96 is the first one to the right of the inset, so the frame must show through there.
    EXPECT_EQ(pixel(out, 96, Height - 1), pixel(frame.bytes, 96, Height - 1));
    EXPECT_EQ(pixel(out, 0, 0), pixel(frame.bytes, 0, 0));
    // Inset row 2, column 2 (from the bottom-left): source row 2 / 0.903 + 252 = 254 from the
    // bottom, so buffer row 288 - 254 = 34, and source column 2 / 0.903 + 336 = 338.
    EXPECT_EQ(pixel(out, 2, Height - 3), pixel(frame.bytes, 338, 34));
    // Inset row 33, column 44 shows the picture's top-right pixel; column 45 would read past
    // the buffer's end, so the inset stops there, its top border never drawn.
    EXPECT_EQ(pixel(out, 44, Height - 34), pixel(frame.bytes, Width - 1, 0));
    // Column 45 would come from 45 / 0.903 + 336 = 385, one past the last column 384. Column 44
    // still gives 384, and row 33 gives 33 / 0.903 + 252 = 288, the top row.
    EXPECT_EQ(pixel(out, 45, Height - 34), pixel(frame.bytes, 45, Height - 34));
    EXPECT_EQ(pixel(out, 0, Height - 72), pixel(frame.bytes, 0, Height - 72));
}

// Asked for its table, the element hands the pixels on as they came with the table that,
// applied to each pixel's blue byte, gives exactly the picture it would have written; with the
// inset (drawn into the picture) it writes the picture itself, and mode 0 carries no table.
TEST_F(ThresholdFilterTest, TheOutputTableGivesThePictureTheElementWouldWrite)
{
    TestFrame frame(Width, Height);
    std::mt19937 random(11);
    for (auto& byte : frame.bytes)
        byte = static_cast<uint8_t>(random());
    // Stays on for all the cases, so whether a table comes out depends on mode and inset alone.
    g_object_set(Element(), "output-table", TRUE, nullptr);
    Start();
    const struct { int mode; int invert; int inset; bool table; } cases[] = {
        {1, 0, 0, true}, {1, 1, 0, true}, {2, 0, 0, true}, {0, 0, 0, false}, {1, 0, 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "mode " << c.mode << " invert " << c.invert << " inset " << c.inset);
        Emit(Element(), ThresholdSignalSetMode, c.mode);
        Emit(Element(), ThresholdSignalSetInvert, c.invert);
        Emit(Element(), ThresholdSignalSetInsetEnabled, c.inset);
        const CGstBufferPtr pOutput(gst_harness_push_and_pull(m_pHarness.get(), BufferOf(frame.bytes).release()));
        const std::optional<OutputLevelTable> table = FindLevelTable(pOutput.get());
        // Filled by position, in the order reserved, mode, the two offsets, inset, invert. The
        // values are all ints, so a changed field order in ThresholdSettings would still compile
        // and give wrong expectations. The 1 and the two zeros are what a new element starts with.
        const ThresholdSettings settings{1, c.mode, 0, 0, c.inset, c.invert};
        const std::vector<uint8_t> expected = Processed(frame.bytes, settings);
        // Fatal, so that below a missing table can only mean a case that expects none.
        ASSERT_EQ(table.has_value(), c.table);
        std::vector<uint8_t> shown = BytesOf(pOutput.get());
        // Without a table the pixels themselves must be final. For mode 0 without the inset that
        // is the unchanged frame.
        if (!table) {
            EXPECT_EQ(shown, expected);
            continue;
        }
        EXPECT_EQ(shown, frame.bytes) << "the pixels pass unchanged";
        for (int row = 0; row < Height; ++row)
            for (int x = 0; x < Width; ++x) {
                uint8_t* pixel = shown.data() + frame.stride * row + 3 * x;
                // The table is read with the old blue byte before any of the three assignments is
                // made. Padding bytes are left alone, so the comparison of whole frames below
                // covers them too.
                pixel[0] = pixel[1] = pixel[2] = (*table)[pixel[0]];
            }
        EXPECT_EQ(shown, expected);
    }
}

TEST_F(ThresholdFilterTest, SetModeOutsideZeroToTwoIsRefusedAndChangesNothing)
{
    EXPECT_EQ(IntProperty(Element(), "mode"), 0);
    // Mode 2 is set first because it differs from the initial 0: a refused call that fell back to
    // the initial mode would then show.
    EXPECT_EQ(Emit(Element(), ThresholdSignalSetMode, 2), ThresholdResultOk);
    for (const int mode : {3, -1, 157}) {
        EXPECT_EQ(Emit(Element(), ThresholdSignalSetMode, mode), ThresholdResultModeRefused);
        EXPECT_EQ(IntProperty(Element(), "mode"), 2);
    }
}

TEST_F(ThresholdFilterTest, NewElementStartsWithTheInitialSettings)
{
    // No caps or frames are needed to read the properties. The first one starts at 1, unlike the
    // others.
    const struct { const char* name; gint value; } initial[] = {
        {"reserved", 1}, {"mode", 0}, {"inset-offset-x", 0},
        {"inset-offset-y", 0}, {"inset-enabled", 0}, {"invert", 0},
    };
    for (const auto& setting : initial)
        EXPECT_EQ(IntProperty(Element(), setting.name), setting.value) << setting.name;
}

TEST_F(ThresholdFilterTest, ModeTwoThenZeroLeavesLaterFramesUntouched)
{
    Start();
    const TestFrame page = TestFrame::TextPage(Width, Height);
    Emit(Element(), ThresholdSignalSetMode, 2);
    // Makes sure that mode 2 really alters this page; otherwise the unchanged frame at the end
    // would prove nothing about mode 0.
    EXPECT_NE(PushShared(page.bytes), page.bytes);
    Emit(Element(), ThresholdSignalSetMode, 0);
    // Nothing to do: the very buffer that came in goes on.
    const CGstBufferPtr pInput = BufferOf(page.bytes);
    ASSERT_EQ(gst_harness_push(m_pHarness.get(), gst_buffer_ref(pInput.get())), GST_FLOW_OK);
    const CGstBufferPtr pOutput(gst_harness_pull(m_pHarness.get()));
    // pInput still holds the buffer, so its address cannot have been reused for a new one, and
    // equal addresses do mean the same buffer.
    EXPECT_EQ(pOutput.get(), pInput.get());
    EXPECT_EQ(BytesOf(pOutput.get()), page.bytes);
}

TEST_F(ThresholdFilterTest, SettingsChangedWhileFramesFlowGiveOneConsistentResultPerFrame)
{
    Start();
    const TestFrame page = TestFrame::TextPage(Width, Height);
    // Every combination the other thread can leave behind.
    std::vector<std::vector<uint8_t>> results;
    // 3 modes × 2 invert × 2 inset values give 12 pictures. Some may be equal, as invert does not
    // alter mode 2; the search below then finds the first of them.
    for (int mode = 0; mode <= 2; ++mode) {
        for (int invert = 0; invert <= 1; ++invert) {
            for (int inset = 0; inset <= 1; ++inset) {
                ThresholdSettings settings;
                settings.mode = mode;
                settings.invert = invert;
                settings.insetEnabled = inset;
                settings.insetOffsetX = 40;
                settings.insetOffsetY = 30;
                results.push_back(Processed(page.bytes, settings));
            }
        }
    }
    const std::unique_ptr<IThresholdControl> pControl = CThresholdControl::FromElement(Element());
    ASSERT_NE(pControl, nullptr);
    // Set once before the other thread starts and not changed after that, since all the expected
    // pictures are made with the offset 40, 30.
    pControl->SetInsetOffset(40, 30);

    std::atomic<bool> done = false;
    std::atomic<unsigned> changes = 0;
    // Counts through the combinations with the mode fastest: step 7 gives mode 1, invert 0, inset
    // 1, and 12 steps make a full round. A frame may fall between two of the three calls, but the
    // mixture it then sees is itself one of the 12.
    std::thread changer([&] {
        for (unsigned step = 0; !done; ++step) {
            pControl->SetMode(static_cast<int>(step % 3));
            pControl->SetInvert(static_cast<int>(step / 3 % 2));
            pControl->SetInsetEnabled(static_cast<int>(step / 6 % 2));
            // Published after all three calls, so the count covers complete steps only. The frame
            // loop waits for 48 of them, which is four rounds.
            changes = step + 1;
            std::this_thread::yield();
        }
    });
    // At least 150 frames, and on until the other thread has been through every combination
    // a few times, however the two threads get the processor.
    std::vector<bool> seen(results.size());
    int inconsistentFrame = -1;
    // The upper limit of 20000 frames ends the loop even if the other thread hardly gets to run.
    for (int frame = 0; frame < 150 || (changes < 48 && frame < 20000); ++frame) {
        // Odd frames take the copying path and even ones the in-place path, so both run against
        // the changing settings.
        const std::vector<uint8_t> out = frame % 2 ? PushShared(page.bytes) : PushOwned(page.bytes);
        const auto match = std::find(results.begin(), results.end(), out);
        if (match == results.end()) {
            // Noted and reported after the join instead of asserted here: leaving the function
            // with the thread still joinable would end the whole program, and the thread uses this
            // function's locals.
            inconsistentFrame = frame;
            break;
        }
        seen[match - results.begin()] = true;
    }
    done = true;
    changer.join();
    EXPECT_EQ(inconsistentFrame, -1) << "a frame matched no single combination of settings";
    // At least two different pictures must have turned up, or the changes never reached a frame
    // and the test has shown nothing.
    EXPECT_GT(std::count(seen.begin(), seen.end(), true), 1);
}

TEST(ThresholdControl, CarriesTheFiveCallsAndHoldsItsOwnReference)
{
    gst_init(nullptr, nullptr);
    GstElement* pElement = gst_element_factory_make(ThresholdFactoryName, "ThresholdRGB24");
    ASSERT_NE(pElement, nullptr);
    // A new element comes with a floating reference. Sinking it makes it the test's own and leaves
    // the count at 1, so the 2 expected below is this one plus the control's.
    gst_object_ref_sink(pElement);
    std::unique_ptr<IThresholdControl> pControl = CThresholdControl::FromElement(pElement);
    ASSERT_NE(pControl, nullptr);
    EXPECT_EQ(GST_OBJECT_REFCOUNT_VALUE(pElement), 2);

    pControl->SetReserved(-5);
    EXPECT_TRUE(pControl->SetMode(1));
    EXPECT_FALSE(pControl->SetMode(3));
    EXPECT_FALSE(pControl->SetMode(-1));
    pControl->SetInsetOffset(12, -34);
    // The value is kept as given, not turned into 1, as the check below expects 7.
    pControl->SetInsetEnabled(7);
    pControl->SetInvert(1);
    EXPECT_EQ(IntProperty(pElement, "reserved"), -5);
    // Still 1: neither refused call has changed it.
    EXPECT_EQ(IntProperty(pElement, "mode"), 1);
    EXPECT_EQ(IntProperty(pElement, "inset-offset-x"), 12);
    EXPECT_EQ(IntProperty(pElement, "inset-offset-y"), -34);
    EXPECT_EQ(IntProperty(pElement, "inset-enabled"), 7);
    EXPECT_EQ(IntProperty(pElement, "invert"), 1);

    // Gives up the test's reference. From here only the control keeps the element alive, and the
    // call below works only because of that.
    gst_object_unref(pElement);
    EXPECT_TRUE(pControl->SetMode(2));
}

TEST(ThresholdControl, IsEmptyForElementsWithoutTheCalls)
{
    gst_init(nullptr, nullptr);
    EXPECT_EQ(CThresholdControl::FromElement(nullptr), nullptr);
    // identity is one of GStreamer's own core elements: a real element, but without the threshold
    // signals, so it tests more than the null case above.
    const CGstElementPtr pIdentity = OwnGstObject(gst_element_factory_make("identity", nullptr));
    ASSERT_NE(pIdentity, nullptr);
    EXPECT_EQ(CThresholdControl::FromElement(pIdentity.get()), nullptr);
}

TEST(ThresholdRegistration, ScanningTheProgramFolderTwiceLeavesOneElement)
{
    gst_init(nullptr, nullptr);
    GstRegistry* pRegistry = gst_registry_get();
    const std::string folder = CAppUtility().GetAppFolder();
    gst_registry_scan_path(pRegistry, folder.c_str());
    // The second scan finds the same plugin file again and must not add a second entry.
    gst_registry_scan_path(pRegistry, folder.c_str());

    GList* pPlugins = gst_registry_get_plugin_list(pRegistry);
    // Counts by name over the whole registry, so a duplicate would give 2 and a plugin that was
    // not found 0.
    int plugins = 0;
    for (GList* p = pPlugins; p != nullptr; p = p->next)
        plugins += g_strcmp0(gst_plugin_get_name(GST_PLUGIN(p->data)), "quillonthreshold") == 0;
    // Frees the list together with the references it holds on the plugins.
    gst_plugin_list_free(pPlugins);
    EXPECT_EQ(plugins, 1);

    GList* pFeatures = gst_registry_get_feature_list_by_plugin(pRegistry, "quillonthreshold");
    // Fatal, because the next line reads the first list entry, which an empty list does not have.
    ASSERT_EQ(g_list_length(pFeatures), 1u);
    GstElementFactory* pFactory = GST_ELEMENT_FACTORY(pFeatures->data);
    EXPECT_STREQ(GST_OBJECT_NAME(pFactory), ThresholdFactoryName);
    // With this rank, elements that choose their parts automatically pass it over; it runs only
    // where it is asked for by name.
    EXPECT_EQ(gst_plugin_feature_get_rank(GST_PLUGIN_FEATURE(pFactory)), GST_RANK_NONE);
    EXPECT_STREQ(gst_element_factory_get_metadata(pFactory, GST_ELEMENT_METADATA_LONGNAME),
                 "Quillon Threshold RGB24 Filter");
    EXPECT_STREQ(gst_element_factory_get_metadata(pFactory, "class-name"),
                 "Riverive QuillonThresholdFilter");
    gst_plugin_feature_list_free(pFeatures);
}

} // namespace
