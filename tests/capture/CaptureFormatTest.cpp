/*
 * Checks how capture formats are computed, chosen, defaulted and listed from GStreamer caps parsed
 * out of text, so no camera or pipeline takes part. Caps makes the offer, Chosen runs it through
 * Choose and then Read, and the tests compare the resulting size, frame time and JPEG flag with
 * values worked out by hand. Frame times are in units of 100 ns, so 333333 means 30 fps.
 */
#include "CaptureFormat.h"

#include <gtest/gtest.h>

namespace
{
CGstCapsPtr Caps(const char* text)
{
    return CGstCapsPtr(gst_caps_from_string(text));
}

// When nothing fits, Choose gives null and Read is skipped, so the returned format keeps its
// default values; the cases that expect {} rely on this.
CCaptureFormat Chosen(const char* deviceCaps, int nWidth, int nHeight, std::int32_t nFrameTime)
{
    const CGstCapsPtr device = Caps(deviceCaps);
    const CGstCapsPtr chosen = CCaptureFormats::Choose(device.get(), nWidth, nHeight, nFrameTime);
    CCaptureFormat format;
    if (chosen)
        CCaptureFormats::Read(chosen.get(), format);
    return format;
}

// A typical USB camera: raw frames are slow at large sizes, JPEG keeps the full rate.
const char* const UsbCamera =
    "video/x-raw, format=YUY2, width=1920, height=1080, framerate={ 5/1 };"
    "video/x-raw, format=YUY2, width=640, height=480, framerate={ 30/1, 15/1 };"
    "image/jpeg, width=1920, height=1080, framerate={ 30/1, 15/1 };"
    "image/jpeg, width=640, height=480, framerate={ 30/1, 15/1 }";
}

TEST(CaptureFormats, FrameTimeIsHundredNanosecondUnitsPerFrame)
{
    EXPECT_EQ(CCaptureFormats::FrameTimeOf(30, 1), 333333);
    // The remainder is dropped: 10000000 * 1001 / 30000 is 333666.67, and 333666 is expected.
    EXPECT_EQ(CCaptureFormats::FrameTimeOf(30000, 1001), 333666);
    EXPECT_EQ(CCaptureFormats::FrameTimeOf(1, 1), 10000000);
    EXPECT_EQ(CCaptureFormats::FrameTimeOf(0, 1), 0);
    // One frame in 1000 seconds does not fit in 32 bits: the low 32 bits are kept.
    EXPECT_EQ(CCaptureFormats::FrameTimeOf(1, 1000), static_cast<std::int32_t>(10000000000LL & 0xFFFFFFFF));
}

TEST(CaptureFormats, ChooseTakesTheSizeAtTheNearestOfferedRate)
{
    const struct
    {
        int nWidth, nHeight;
        std::int32_t nFrameTime;
        CCaptureFormat expected;
    } cases[] = {
        // Raw and JPEG both give 30 fps at 640 x 480: raw needs no decoding.
        {640, 480, 333333, {640, 480, 333333, false}},
        {640, 480, 666666, {640, 480, 666666, false}},
        // At 1080p only JPEG reaches 30 fps.
        {1920, 1080, 333333, {1920, 1080, 333333, true}},
        // Raw 5 fps is the nearer one to 4 fps.
        {1920, 1080, 2500000, {1920, 1080, 2000000, false}},
        // No frame time: 30 fps.
        {640, 480, 0, {640, 480, 333333, false}},
        // A size the camera does not offer: nothing.
        {1000, 1000, 333333, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Chosen(UsbCamera, c.nWidth, c.nHeight, c.nFrameTime), c.expected)
            << c.nWidth << "x" << c.nHeight << " @" << c.nFrameTime;
}

TEST(CaptureFormats, ChooseNarrowsRangesAndIgnoresFormatsTheChainCannotDecode)
{
    const char* const ranged = "video/x-h264, width=1920, height=1080, framerate=60/1;"
                               "video/x-raw, format=BGR, width=[16, 4096], height=[16, 4096], framerate=[1/1, 60/1]";
    // A frame time of 400000 is 25 fps, inside the range of 1 to 60, so it comes back unchanged,
    // as do width and height.
    EXPECT_EQ(Chosen(ranged, 1000, 700, 400000), (CCaptureFormat{1000, 700, 400000, false}));
    EXPECT_EQ(Chosen("video/x-h264, width=640, height=480, framerate=30/1", 640, 480, 333333), CCaptureFormat{});
}

TEST(CaptureFormats, DefaultIsTheLargestSmoothFormatUpTo1080p)
{
    const CGstCapsPtr usb = Caps(UsbCamera);
    CCaptureFormat format;
    // The pointer returned by Default is a temporary that lives until Read has returned, so the
    // raw pointer from get() stays valid.
    ASSERT_TRUE(CCaptureFormats::Read(CCaptureFormats::Default(usb.get()).get(), format));
    EXPECT_EQ(format, (CCaptureFormat{1920, 1080, 333333, true}));

    // The larger entry runs at 30 fps too, so it is the size limit that rules it out and leaves
    // 1280 x 720.
    const CGstCapsPtr huge = Caps("video/x-raw, format=BGR, width=3840, height=2160, framerate=30/1;"
                                  "video/x-raw, format=BGR, width=1280, height=720, framerate=30/1");
    ASSERT_TRUE(CCaptureFormats::Read(CCaptureFormats::Default(huge.get()).get(), format));
    EXPECT_EQ(format, (CCaptureFormat{1280, 720, 333333, false}));
}

TEST(CaptureFormats, OfferedListsEverySizeAndRateOnce)
{
    const CGstCapsPtr usb = Caps(UsbCamera);
    const std::vector<CCaptureFormat> offered = CCaptureFormats::Offered(usb.get());
    // The camera text holds seven pairs of size and rate; 640 x 480 at 30 and at 15 fps appears
    // both raw and as JPEG, which leaves five. Larger sizes come first, then shorter frame times.
    const std::vector<std::tuple<int, int, std::int32_t>> expected = {
        {1920, 1080, 333333}, {1920, 1080, 666666}, {1920, 1080, 2000000}, {640, 480, 333333}, {640, 480, 666666}};
    ASSERT_EQ(offered.size(), expected.size());
    for (size_t i = 0; i < offered.size(); ++i)
        EXPECT_EQ(std::make_tuple(offered[i].nWidth, offered[i].nHeight, offered[i].nFrameTime), expected[i]) << i;
}

TEST(CaptureFormats, ReadNeedsASize)
{
    // Distinct starting values show whether a failed Read wrote into its output.
    CCaptureFormat format{1, 2, 3, false};
    EXPECT_FALSE(CCaptureFormats::Read(Caps("video/x-raw, format=BGR").get(), format));
    EXPECT_FALSE(CCaptureFormats::Read(nullptr, format));
    EXPECT_EQ(format, (CCaptureFormat{1, 2, 3, false}));
}
