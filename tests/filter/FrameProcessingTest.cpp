/*
 * Checks the frame processing on small frames made in memory, each compared with an untouched copy
 * of itself. The level modes are tested first, then the inputs that must leave a frame alone, then
 * the inset, and last the two row orders and the row stride. Expected values come from tables
 * worked out by hand or from a second run with other settings. ProcessFrame and DrawInset work in
 * place, so a test has to copy the frame before the call if it needs the original pixels
 * afterwards.
 */
#include "FrameProcessing.h"
#include "TestFrame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <variant>
#include <vector>

namespace {

// The inset fields keep their defaults, which leave the inset off, so only the level processing
// can change a frame.
ThresholdSettings Settings(int mode, int invert = 0)
{
    ThresholdSettings settings;
    settings.mode = mode;
    settings.invert = invert;
    return settings;
}

// With the default mode 0 the levels leave the frame alone and the inset is the only change.
ThresholdSettings InsetSettings(int offsetX, int offsetY, int mode = 0)
{
    ThresholdSettings settings;
    settings.mode = mode;
    settings.insetEnabled = 1;
    settings.insetOffsetX = offsetX;
    settings.insetOffsetY = offsetY;
    return settings;
}

// Passes the frame's true size at 24 bits a pixel. Tests that need a wrong size, depth or buffer
// length call ProcessFrame themselves.
void Process(TestFrame& frame, const ThresholdSettings& settings,
             RowOrder rowOrder = RowOrder::BottomUp)
{
    ProcessFrame(frame.bytes.data(), frame.bytes.size(), frame.width, frame.height, 24, settings,
                 rowOrder);
}

// Pixels with the given blue values in a shuffled order; green and red random, so that any
// dependence on them shows.
TestFrame BlueValueFrame(int32_t width, int32_t height,
                         const std::vector<std::pair<uint8_t, int>>& blueCounts)
{
    std::vector<uint8_t> blues;
    for (const auto& [blue, count] : blueCounts)
        blues.insert(blues.end(), count, blue);
    // The counts must add up to the number of pixels, because the loop below reads one entry for
    // each pixel. EXPECT is used since ASSERT cannot return from a function that gives back a
    // value.
    EXPECT_EQ(blues.size(), static_cast<size_t>(width) * height);
    // The seed is fixed, so a failing case fails the same way on the next run.
    std::mt19937 random(11);
    std::shuffle(blues.begin(), blues.end(), random);
    TestFrame frame(width, height);
    for (int32_t row = 0; row < height; ++row) {
        for (int32_t x = 0; x < width; ++x)
            frame.Set(x, row, blues[row * width + x], random(), random());
    }
    return frame;
}

// Each case is a frame with a few blue values in known numbers, run through one mode. The levels
// follow from the counts alone, so the shuffled positions and the random green and red must make
// no difference. The sizes leave padding in every row, which is checked as well.
TEST(ApplyLevelMode, EachBlueValueGetsItsLevelWhateverGreenAndRed)
{
    // Levels worked out by hand as floor(count of pixels with blue at most v × 255 / width /
    // height); black where that level is at most 30.
    const std::vector<std::pair<uint8_t, int>> tenPercentBlack = {{0, 1}, {200, 9}};
    // 10 + 1 + 74 = 85 pixels for 17 x 5. One pixel more moves the level from 30 to 33, so the two
    // sides of the black limit lie in one frame.
    const std::vector<std::pair<uint8_t, int>> levelExactly30 = {{10, 10}, {20, 1}, {180, 74}};
    const std::vector<std::pair<uint8_t, int>> twoBlocksAndTail = {{10, 13}, {20, 1}, {250, 97}};
    // All 63 pixels share the value, so its level is 63 × 255 / 21 / 3 = 255: a frame of one
    // colour turns white, however dark it was.
    const std::vector<std::pair<uint8_t, int>> oneValue = {{77, 63}};
    const std::vector<std::pair<uint8_t, int>> exactLevel = {{50, 13}, {90, 2}};
    const struct
    {
        const char* name;
        int32_t width;
        int32_t height;
        std::vector<std::pair<uint8_t, int>> blues;
        int mode;
        int invert;
        // From the blue value before processing to the value all three channels must have
        // afterwards. Every blue value of the case needs an entry, because at() throws for one
        // that is not there.
        std::map<uint8_t, uint8_t> output;
    } cases[] = {
        // 1 × 255 / 5 / 2 = 25.5: the tenth of the frame at blue 0 has level 25.
        {"10% black", 5, 2, tenPercentBlack, 1, 0, {{0, 0}, {200, 255}}},
        {"10% black, inverted", 5, 2, tenPercentBlack, 1, 1, {{0, 255}, {200, 0}}},
        {"10% grey", 5, 2, tenPercentBlack, 2, 0, {{0, 25}, {200, 255}}},
        {"10% grey, invert ignored", 5, 2, tenPercentBlack, 2, 1, {{0, 25}, {200, 255}}},
        // 10 × 255 / 17 / 5 = 30 exactly stays black; 11 × 255 / 17 / 5 = 33.
        {"level 30 is black", 17, 5, levelExactly30, 1, 0, {{10, 0}, {20, 255}, {180, 255}}},
        {"level 30 inverted", 17, 5, levelExactly30, 1, 1, {{10, 255}, {20, 0}, {180, 0}}},
        {"level 30 grey", 17, 5, levelExactly30, 2, 0, {{10, 30}, {20, 33}, {180, 255}}},
        // 13 × 255 / 37 / 3 = 29.86; 14 × 255 / 37 / 3 = 32.16.
        {"37 wide", 37, 3, twoBlocksAndTail, 1, 0, {{10, 0}, {20, 255}, {250, 255}}},
        {"37 wide inverted", 37, 3, twoBlocksAndTail, 1, 1, {{10, 255}, {20, 0}, {250, 0}}},
        {"37 wide grey", 37, 3, twoBlocksAndTail, 2, 0, {{10, 29}, {20, 32}, {250, 255}}},
        // 13 × 255 = 3315, / 3 = 1105, / 5 = 221 exactly (dividing first would lose a level).
        {"multiplication first", 3, 5, exactLevel, 2, 0, {{50, 221}, {90, 255}}},
        {"one value is white", 21, 3, oneValue, 1, 0, {{77, 255}}},
        {"one value inverted", 21, 3, oneValue, 1, 1, {{77, 0}}},
        {"one value grey", 21, 3, oneValue, 2, 0, {{77, 255}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The original is kept because processing overwrites the blue values by which the expected
        // output is looked up.
        const TestFrame before = BlueValueFrame(c.width, c.height, c.blues);
        TestFrame frame = before;
        Process(frame, Settings(c.mode, c.invert));
        for (int32_t row = 0; row < c.height; ++row) {
            for (int32_t x = 0; x < c.width; ++x) {
                const uint8_t expected = c.output.at(before.Pixel(x, row)[0]);
                const uint8_t* pixel = frame.Pixel(x, row);
                ASSERT_EQ(pixel[0], expected) << x << "," << row;
                ASSERT_EQ(pixel[1], expected) << x << "," << row;
                ASSERT_EQ(pixel[2], expected) << x << "," << row;
            }
            // The pixel one past the width is where the padding starts, and the next row's first
            // pixel is where it ends. For 5 pixels that is 15 bytes of a 16-byte row, so one byte
            // is compared.
            EXPECT_TRUE(std::equal(before.Pixel(c.width, row), before.Pixel(0, row + 1),
                                   frame.Pixel(c.width, row)))
                << "padding of row " << row;
        }
    }
}

// All pixels have blue 100, so its level is 2568 × 255 / 642 / 4 = 255: white in mode 1, black
// when inverted, 255 in mode 2. The two padding bytes of each row must still hold 250 afterwards.
TEST(ApplyLevelMode, PaddingBytesAreNeitherCountedNorChanged)
{
    // 642 pixels need 1926 bytes a row; the stride is 1928. Padding at blue 250 would lower the
    // level of blue 100 below 255 if it were counted.
    const struct { int mode; int invert; uint8_t output; } cases[] = {
        {1, 0, 255}, {1, 1, 0}, {2, 0, 255},
    };
    for (const auto& c : cases) {
        TestFrame frame(642, 4, 250);
        ASSERT_EQ(frame.stride, 1928);
        for (int32_t row = 0; row < 4; ++row) {
            for (int32_t x = 0; x < 642; ++x)
                frame.Set(x, row, 100, static_cast<uint8_t>(x), static_cast<uint8_t>(row));
        }
        Process(frame, Settings(c.mode, c.invert));
        for (int32_t row = 0; row < 4; ++row) {
            // Green held the column number before, so finding the output there also shows that
            // more than the blue channel is written.
            for (int32_t x = 0; x < 642; ++x)
                ASSERT_EQ(frame.Pixel(x, row)[1], c.output) << c.mode << " " << x << "," << row;
            EXPECT_EQ(frame.Pixel(642, row)[0], 250);
            EXPECT_EQ(frame.Pixel(642, row)[1], 250);
        }
    }
}

// No level is computed here. The test gathers the lightest blue that became black and the darkest
// that became white; a single threshold separates them exactly when the first is below the second.
TEST(ApplyLevelMode, BlackAndWhiteOfAPageIsOneThresholdOnBlue)
{
    // A larger frame runs every pixel position through the vector blocks and the row tails.
    const TestFrame before = TestFrame::TextPage(385, 289);
    for (const int invert : {0, 1}) {
        TestFrame frame = before;
        Process(frame, Settings(1, invert));
        // Both starting values lie outside the range of a byte, so the first pixel of each kind
        // replaces them.
        int darkestWhite = 256;
        int lightestBlack = -1;
        int blackPixels = 0;
        for (int32_t row = 0; row < frame.height; ++row) {
            for (int32_t x = 0; x < frame.width; ++x) {
                const uint8_t* pixel = frame.Pixel(x, row);
                ASSERT_TRUE(pixel[0] == 0 || pixel[0] == 255);
                ASSERT_TRUE(pixel[1] == pixel[0] && pixel[2] == pixel[0]) << x << "," << row;
                const int blue = before.Pixel(x, row)[0];
                // True for a pixel on the dark side of the threshold: 0 without invert, 255 with
                // it. For invert 1 and a pixel of 255 the test is false != true, so it counts as
                // black.
                if ((pixel[0] == 0) != (invert != 0)) {
                    lightestBlack = std::max(lightestBlack, blue);
                    ++blackPixels;
                } else {
                    darkestWhite = std::min(darkestWhite, blue);
                }
            }
            ASSERT_EQ(frame.Pixel(frame.width, row)[0], before.Pixel(frame.width, row)[0]);
        }
        EXPECT_LT(lightestBlack, darkestWhite);
        // Black is the darkest share of the pixels below 31/255 of the frame: here the ink.
        EXPECT_GT(blackPixels, 0);
        // Black needs count × 255 / width / height to be at most 30, so count × 255 stays below 31
        // × width × height. For 385 x 289 that allows 13526 pixels at most.
        EXPECT_LT(blackPixels * 255, 31 * frame.width * frame.height);
    }
}

TEST(ProcessFrame, LeavesTheFrameAsItCameWhenThereIsNothingToDo)
{
    const TestFrame before = TestFrame::TextPage(385, 289);
    // Both the levels and the inset are on, so a bad size or depth that was let through would show
    // as changed bytes.
    ThresholdSettings insetOn = InsetSettings(0, 0, 1);
    const struct
    {
        const char* name;
        int32_t width;
        int32_t height;
        int32_t bitsPerPixel;
        size_t bufferSize;
        ThresholdSettings settings;
    } cases[] = {
        {"mode 0, inset off", 385, 289, 24, before.bytes.size(), Settings(0, 1)},
        {"unknown mode 3", 385, 289, 24, before.bytes.size(), Settings(3)},
        {"unknown mode -1", 385, 289, 24, before.bytes.size(), Settings(-1)},
        {"buffer one byte short", 385, 289, 24, before.bytes.size() - 1, insetOn},
        {"width 0", 0, 289, 24, before.bytes.size(), insetOn},
        {"height 0", 385, 0, 24, before.bytes.size(), insetOn},
        {"negative width", -385, 289, 24, before.bytes.size(), insetOn},
        {"negative height", 385, -289, 24, before.bytes.size(), insetOn},
        {"16 bits a pixel", 385, 289, 16, before.bytes.size(), insetOn},
    };
    for (const auto& c : cases) {
        TestFrame frame = before;
        // Only the size passed in is wrong in the short-buffer case; the vector keeps its full
        // length, so the whole frame can be compared afterwards.
        ProcessFrame(frame.bytes.data(), c.bufferSize, c.width, c.height, c.bitsPerPixel,
                     c.settings);
        EXPECT_TRUE(frame.bytes == before.bytes) << c.name;
    }
}

// Each pixel tells where it is: blue and green the low bytes of its column and row, red their
// high bits. The border's colour is no such code.
TestFrame PositionFrame(int32_t width, int32_t height)
{
    // Column 639 of row 479 becomes blue 127, green 223 and red 2 | 1 << 4 = 18. Up to 1280 x 1024
    // both high parts fit in four bits, so no two pixels are alike. The border's 51,189,82 would
    // stand for row 1469, which no frame here has.
    TestFrame frame(width, height);
    for (int32_t row = 0; row < height; ++row) {
        for (int32_t x = 0; x < width; ++x)
            frame.Set(x, row, x & 0xFF, row & 0xFF, (x >> 8) | (row >> 8) << 4);
    }
    return frame;
}

// A pixel of the frame before drawing, whose colour the inset point must show. Rows count in
// memory order, as in TestFrame::Pixel.
struct Source
{
    int32_t x;
    int32_t row;
};

// The outcomes that need no source position: the border colour, or the pixel's own colour from
// before.
enum class Expect { Border, Untouched };

struct InsetPoint
{
    int32_t row; // inset row i, from the picture's bottom
    int32_t column;
    std::variant<Expect, Source> expected;
};

// One call of DrawInset: the frame and offsets that go in, the return value, where drawing ends,
// and a few points whose colour is known exactly.
struct InsetCase
{
    const char* name;
    int32_t width;
    int32_t height;
    int offsetX;
    int offsetY;
    // 1 where the inset is drawn to its end, 0 where it stops early, even at the very first pixel.
    int result;
    // The inset is drawn up to, not including, this pixel (row, column).
    int32_t stopRow;
    // Drawing runs row by row, so 89, 120 means rows 0 to 88 in full and columns 0 to 119 of row
    // 89. A complete inset has its height as stop row and 0 here, such as 120, 0 for 640x480.
    int32_t stopColumn;
    std::vector<InsetPoint> points;
};

std::string Describe(const uint8_t* pixel)
{
    return std::to_string(pixel[0]) + "," + std::to_string(pixel[1]) + "," +
           std::to_string(pixel[2]);
}

// Works in two passes. The first goes over the whole frame and checks which pixels changed, so a
// stray write anywhere shows; the second checks the exact colours at the listed points. The first
// relies on every pixel of the original having its own colour, as PositionFrame gives it.
void CheckInset(const InsetCase& c, const TestFrame& before, const TestFrame& after)
{
    SCOPED_TRACE(c.name);
    const int32_t insetHeight = c.height / 4;
    const int32_t insetWidth = c.width / 4;
    for (int32_t row = 0; row < c.height; ++row) {
        for (int32_t x = 0; x < c.width; ++x) {
            // Inside the quarter-size area and before the stop position.
            const bool drawn = row < insetHeight && x < insetWidth &&
                               (row < c.stopRow || (row == c.stopRow && x < c.stopColumn));
            const bool same = std::equal(after.Pixel(x, row), after.Pixel(x, row) + 3,
                                         before.Pixel(x, row));
            // The two must be opposites: a drawn pixel has the border colour or that of another
            // position, so it cannot look unchanged, and any other pixel must be unchanged.
            ASSERT_NE(drawn, same) << "pixel " << x << "," << row;
        }
        ASSERT_TRUE(std::equal(after.Pixel(c.width, row), after.Pixel(0, row) + after.stride,
                               before.Pixel(c.width, row)));
    }
    const uint8_t border[3] = {51, 189, 82};
    for (const auto& point : c.points) {
        const uint8_t* pixel = after.Pixel(point.column, point.row);
        const uint8_t* expected = border;
        // get_if gives null when the point holds an Expect, which makes the std::get in the next
        // branch valid. A point that is neither a source nor untouched keeps the border set above.
        if (const auto* source = std::get_if<Source>(&point.expected))
            expected = before.Pixel(source->x, source->row);
        else if (std::get<Expect>(point.expected) == Expect::Untouched)
            expected = before.Pixel(point.column, point.row);
        EXPECT_TRUE(std::equal(pixel, pixel + 3, expected))
            << "inset " << point.row << "," << point.column << ": " << Describe(pixel)
            << " instead of " << Describe(expected);
    }
}

// For 640x480 without offsets, inset 2,2 gives row 1 + 420 = 421 and column 1 + 560 = 561. Inset
// 50,158 gives row 33 + 420 = 453 and column 105 + 560 = 665, which is 25 columns into row 454. At
// 89,120 the column is 640 of row 479, one pixel past the last, so drawing stops there.
std::vector<InsetCase> InsetCases()
{
    // Source pixels worked out by hand: row floor(i / s) + 7h/8 - Y, column floor(j / s) +
    // 7w/8 - X; a column past the width reads on into the next row.
    return {
        // s = 1.5, border 2 on the low sides, 1 on the high sides; the source runs past the
        // end of the buffer at row 89, column 120 (source column 640 of row 479).
        {"640x480", 640, 480, 0, 0, 0, 89, 120,
         {{0, 0, Expect::Border}, {1, 80, Expect::Border}, {50, 159, Expect::Border},
          {2, 2, Source{561, 421}}, {88, 100, Source{626, 478}}, {50, 158, Source{25, 454}},
          {88, 157, Source{24, 479}}, {89, 119, Source{639, 479}},
          {89, 120, Expect::Untouched}, {118, 50, Expect::Untouched},
          {119, 0, Expect::Untouched}}},
        {"640x480 at 100,100", 640, 480, 100, 100, 1, 120, 0,
         {{119, 10, Expect::Border}, {118, 10, Source{466, 398}}, {10, 159, Expect::Border},
          {2, 2, Source{461, 321}}, {118, 158, Source{565, 398}}}},
        // s = 3.2, border 5 low, 4 high.
        {"1280x1024", 1280, 1024, 0, 0, 1, 256, 0,
         {{4, 100, Expect::Border}, {5, 5, Source{1121, 897}}, {251, 315, Source{1218, 974}},
          {252, 10, Expect::Border}, {100, 316, Expect::Border},
          {100, 315, Source{1218, 927}}}},
        // The guard of the very first pixel is below 0 (Y above 3h/4) or past the end.
        {"guard below the buffer", 640, 480, 0, 361, 0, 0, 0, {{0, 0, Expect::Untouched}}},
        {"guard past the buffer", 640, 480, 0, -200, 0, 0, 0, {{0, 0, Expect::Untouched}}},
        // The borders are drawn; the first inner pixel's source lies past the end.
        {"source past the buffer", 640, 480, 0, -100, 0, 2, 2,
         {{1, 159, Expect::Border}, {2, 1, Expect::Border}, {2, 2, Expect::Untouched}}},
    };
}

// Calls DrawInset directly, without the level step, so that the position codes reach the inset
// unchanged and its return value can be seen.
TEST(DrawInset, DrawsTheMagnifiedCornerUntilAPositionLeavesTheBuffer)
{
    for (const auto& c : InsetCases()) {
        const TestFrame before = PositionFrame(c.width, c.height);
        TestFrame after = before;
        EXPECT_EQ(DrawInset(after.bytes.data(), c.width, c.height, after.stride,
                            InsetSettings(c.offsetX, c.offsetY)),
                  c.result)
            << c.name;
        CheckInset(c, before, after);
    }
}

// A vertical offset of 361 is the table's case that stops at the first pixel. The levels must
// already be in the frame by then and stay there.
TEST(ProcessFrame, InsetThatStopsAtOnceLeavesTheLevelProcessedFrame)
{
    const TestFrame before = TestFrame::TextPage(640, 480);
    TestFrame levelsOnly = before;
    Process(levelsOnly, Settings(1));
    TestFrame withInset = before;
    Process(withInset, InsetSettings(0, 361, 1));
    EXPECT_TRUE(withInset.bytes == levelsOnly.bytes);
}

// The source pixel 461,321 lies outside the 160 x 120 inset, so the frame with levels only still
// shows what the inset copied.
TEST(ProcessFrame, InsetShowsTheFrameAfterTheLevelProcessing)
{
    TestFrame frame = TestFrame::TextPage(640, 480);
    TestFrame levelsOnly = frame;
    Process(levelsOnly, Settings(1));
    Process(frame, InsetSettings(100, 100, 1));
    // Inset row 2, column 2 shows source pixel 461, 321 (see the table above).
    EXPECT_TRUE(std::equal(frame.Pixel(2, 2), frame.Pixel(2, 2) + 3, levelsOnly.Pixel(461, 321)));
    // The border is neither black nor white, so its colour survives only if the inset is drawn
    // after the levels; mode 1 would have turned it into one of the two.
    const uint8_t* border = frame.Pixel(0, 0);
    EXPECT_EQ(Describe(border), "51,189,82");
}

// The same picture is processed in both row orders, and the top-down result is flipped back before
// the comparison. All bytes must agree, padding included, also where the inset stops part-way, so
// both orders have to stop at the same picture position.
TEST(ProcessFrame, TopDownFrameGivesTheFlippedResultOfTheBottomUpFrame)
{
    const TestFrame bottomUp = TestFrame::TextPage(385, 289, 3);
    const ThresholdSettings cases[] = {
        InsetSettings(0, 0, 0),
        InsetSettings(0, 0, 1),
        InsetSettings(50, -20, 2),
        InsetSettings(-30, 10, 1), // source columns past the width read on into the next row
        InsetSettings(0, -40, 1),  // stops part-way
        InsetSettings(0, 300, 2),  // stops at once
    };
    // The settings are taken by value, so that invert can be set for each pass without changing
    // the table.
    for (ThresholdSettings settings : cases) {
        for (const int invert : {0, 1}) {
            settings.invert = invert;
            TestFrame expected = bottomUp;
            Process(expected, settings);
            TestFrame topDown = bottomUp.Flipped();
            Process(topDown, settings, RowOrder::TopDown);
            EXPECT_TRUE(topDown.Flipped().bytes == expected.bytes)
                << "mode " << settings.mode << " offsets " << settings.insetOffsetX << ","
                << settings.insetOffsetY << " invert " << invert;
        }
    }
}

// 642 pixels take 1926 bytes and round up to 1928, 385 take 1155 and round up to 1156. 640 pixels
// take 1920, already a multiple of four, and must not grow.
TEST(RowStride, RoundsThreeBytesAPixelUpToFour)
{
    EXPECT_EQ(RowStride(640, 24), 1920);
    EXPECT_EQ(RowStride(642, 24), 1928);
    EXPECT_EQ(RowStride(385, 24), 1156);
    EXPECT_EQ(RowStride(1, 24), 4);
}

} // namespace
