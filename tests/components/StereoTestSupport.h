#pragma once

#include "GstTestSupport.h"
#include "StereoSettings.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

// Helpers of the stereo tests: side-by-side frames and what the stereo stage must make of them.

// The two views of a side-by-side frame, each eye nEyeWidth x nHeight.
struct CEyes
{
    std::function<CPixel(int, int)> m_left;
    std::function<CPixel(int, int)> m_right;
    int m_nEyeWidth = 0;
    int m_nHeight = 0;
};

// Test views whose channel values tell the eyes apart (left: blue 1-48, green 64-111, red
// 128-175; right: blue 192-239, green 208-255, red 48-95, none of them 0) and, on eyes up to
// 8 x 6, every pixel apart.
inline CPixel TestLeftEye(int x, int y)
{
    const int i = (x + 8 * y) % 48;
    return {static_cast<uint8_t>(1 + i), static_cast<uint8_t>(64 + i), static_cast<uint8_t>(128 + i)};
}
inline CPixel TestRightEye(int x, int y)
{
    const int i = (x + 8 * y) % 48;
    return {static_cast<uint8_t>(192 + i), static_cast<uint8_t>(255 - i), static_cast<uint8_t>(48 + i)};
}

// A side-by-side BGR frame of the info's size with TestLeftEye and TestRightEye; an odd last
// column (no eye's) is grey.
inline CGstBufferPtr MakePairFrame(const GstVideoInfo& info)
{
    const int nEyeWidth = GST_VIDEO_INFO_WIDTH(&info) / 2;
    return MakeBgrFrame(info, [nEyeWidth](int x, int y) {
        if (x < nEyeWidth)
            return TestLeftEye(x, y);
        if (x < 2 * nEyeWidth)
            return TestRightEye(x - nEyeWidth, y);
        return CPixel{77, 77, 77};
    });
}

inline CEyes TestEyes(int nEyeWidth, int nHeight)
{
    return {TestLeftEye, TestRightEye, nEyeWidth, nHeight};
}

// The output pixel (x, y) of the stereo stage for the eyes and settings, worked out pixel by
// pixel from what the stage promises.
inline CPixel ExpectedStereoPixel(const CStereoSettings& settings, const CEyes& eyes, int x, int y)
{
    const auto& left = settings.bSwapEyes ? eyes.m_right : eyes.m_left;
    const auto& right = settings.bSwapEyes ? eyes.m_left : eyes.m_right;
    const bool b3D = settings.bEnable && (settings.nMode == 2 || settings.nMode == 3);
    if (!b3D)
        return left(x, y);

    // The right eye moved right by offset x and up by offset y; black where it left.
    const int nRightX = x - settings.nOffsetX;
    const int nRightY = y + settings.nOffsetY;
    const bool bCovered = nRightX >= 0 && nRightX < eyes.m_nEyeWidth && nRightY >= 0 && nRightY < eyes.m_nHeight;
    const CPixel shown = bCovered ? right(nRightX, nRightY) : CPixel{0, 0, 0};
    if (settings.nMode == 2)
        return y % 2 == 0 ? left(x, y) : shown;

    // Where each of blue, green, red comes from in each colour pair: L left eye, R right
    // eye, - nowhere. Red-cyan, red-green, red-blue, green-magenta, yellow-blue.
    static const char* const kChannels[] = {"RRL", "-RL", "R-L", "RLR", "RLL"};
    const CPixel fromLeft = left(x, y);
    CPixel result{0, 0, 0};
    for (int c = 0; c < 3; ++c) {
        const char source = kChannels[settings.nColour][c];
        result[c] = source == 'L' ? fromLeft[c] : source == 'R' ? shown[c] : 0;
    }
    return result;
}

// Compares a whole output frame with ExpectedStereoPixel.
inline ::testing::AssertionResult IsStereoOutput(const CBgrView& view, const CStereoSettings& settings,
                                                 const CEyes& eyes)
{
    if (!view.IsMapped())
        return ::testing::AssertionFailure() << "frame not readable";
    if (view.Width() != eyes.m_nEyeWidth || view.Height() != eyes.m_nHeight)
        return ::testing::AssertionFailure() << "size " << view.Width() << "x" << view.Height();
    for (int y = 0; y < view.Height(); ++y) {
        for (int x = 0; x < view.Width(); ++x) {
            const CPixel expected = ExpectedStereoPixel(settings, eyes, x, y);
            const CPixel actual = view.At(x, y);
            if (actual != expected)
                return ::testing::AssertionFailure()
                       << "pixel (" << x << ", " << y << ") is " << int(actual[0]) << "," << int(actual[1]) << ","
                       << int(actual[2]) << " instead of " << int(expected[0]) << "," << int(expected[1]) << ","
                       << int(expected[2]);
        }
    }
    return ::testing::AssertionSuccess();
}

inline std::string Describe(const CStereoSettings& s)
{
    return "enable " + std::to_string(s.bEnable) + " swap " + std::to_string(s.bSwapEyes) + " colour " +
           std::to_string(s.nColour) + " mode " + std::to_string(s.nMode) + " offset " + std::to_string(s.nOffsetX) +
           "," + std::to_string(s.nOffsetY);
}
