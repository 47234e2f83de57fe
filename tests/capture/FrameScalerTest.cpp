#include "FrameScaler.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// A BGR frame whose pixel (x, y) has blue x, green y and red 200, rows padded to 4 bytes.
std::vector<std::uint8_t> Frame(int nWidth, int nHeight, int nStride)
{
    std::vector<std::uint8_t> bytes(static_cast<size_t>(nStride * nHeight), 0xEE);
    for (int y = 0; y < nHeight; ++y)
        for (int x = 0; x < nWidth; ++x)
        {
            std::uint8_t* p = &bytes[static_cast<size_t>(y * nStride + 3 * x)];
            p[0] = static_cast<std::uint8_t>(x);
            p[1] = static_cast<std::uint8_t>(y);
            p[2] = 200;
        }
    return bytes;
}
}

TEST(FrameScaler, SamplesTheNearestPixelAndKeepsTheColours)
{
    const struct
    {
        int nSourceWidth, nSourceHeight, nTargetWidth, nTargetHeight;
    } cases[] = {
        {5, 3, 5, 3},      // same size: every pixel as it is
        {6, 4, 3, 2},      // halved: the centre of each 2 x 2 block (odd coordinates)
        {3, 2, 9, 6},      // tripled: each pixel three times
        {385, 289, 200, 150},
    };
    for (const auto& c : cases)
    {
        const int nStride = (3 * c.nSourceWidth + 3) / 4 * 4;
        const std::vector<std::uint8_t> frame = Frame(c.nSourceWidth, c.nSourceHeight, nStride);
        QImage target(c.nTargetWidth, c.nTargetHeight, QImage::Format_RGB32);
        CFrameScaler scaler;
        scaler.Scale(frame.data(), nStride, c.nSourceWidth, c.nSourceHeight, target);
        for (int y = 0; y < c.nTargetHeight; ++y)
            for (int x = 0; x < c.nTargetWidth; ++x)
            {
                const int nSourceX = (2 * x + 1) * c.nSourceWidth / (2 * c.nTargetWidth);
                const int nSourceY = (2 * y + 1) * c.nSourceHeight / (2 * c.nTargetHeight);
                ASSERT_EQ(target.pixel(x, y), qRgb(200, nSourceY, nSourceX % 256))
                    << c.nSourceWidth << "x" << c.nSourceHeight << " -> " << c.nTargetWidth << "x" << c.nTargetHeight
                    << " at " << x << "," << y;
            }
    }
}

TEST(FrameScaler, FollowsChangesOfSize)
{
    const std::vector<std::uint8_t> small = Frame(4, 4, 12);
    const std::vector<std::uint8_t> large = Frame(8, 8, 24);
    CFrameScaler scaler;
    QImage target(4, 4, QImage::Format_RGB32);
    scaler.Scale(small.data(), 12, 4, 4, target);
    EXPECT_EQ(target.pixel(3, 3), qRgb(200, 3, 3));
    scaler.Scale(large.data(), 24, 8, 8, target);
    EXPECT_EQ(target.pixel(3, 3), qRgb(200, 7, 7));
    target = QImage(2, 2, QImage::Format_RGB32);
    scaler.Scale(large.data(), 24, 8, 8, target);
    EXPECT_EQ(target.pixel(1, 1), qRgb(200, 6, 6));
}
