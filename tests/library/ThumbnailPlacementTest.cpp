/*
 * Checks how a picture's size is scaled and centred into a 70 x 52 box, and that a size without
 * pixels gives an empty rectangle.
 */
#include "ThumbnailPlacement.h"

#include <gtest/gtest.h>

TEST(ThumbnailPlacementTest, ScalesByTheSmallerFactorAndTruncates)
{
    struct Case
    {
        int w, h;
        QRect placement;
    };
    // 1280 x 720: 70 / 1280 is the smaller factor, so 720 becomes 39.375, cut to 39. For 4000 x 10
    // the offset 25 fits the uncut height: (52 - 0.175) / 2 = 25.9.
    const Case cases[] = {
        {640, 480, QRect(0, 0, 69, 52)},    {1280, 720, QRect(0, 6, 70, 39)},
        {1920, 1080, QRect(0, 6, 69, 39)},  {1280, 1024, QRect(2, 0, 65, 52)},
        {100, 100, QRect(9, 0, 51, 51)},    {70, 52, QRect(0, 0, 70, 52)},
        // Small pictures are enlarged; extreme shapes keep one full side.
        {35, 26, QRect(0, 0, 70, 52)},      {1, 1, QRect(9, 0, 52, 52)},
        {4000, 10, QRect(0, 25, 70, 0)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ComputeThumbnailPlacement(c.w, c.h), c.placement) << c.w << " x " << c.h;
}

TEST(ThumbnailPlacementTest, PictureWithoutPixelsHasNoPlacement)
{
    EXPECT_TRUE(ComputeThumbnailPlacement(0, 480).isEmpty());
    EXPECT_TRUE(ComputeThumbnailPlacement(640, 0).isEmpty());
    EXPECT_TRUE(ComputeThumbnailPlacement(-5, -5).isEmpty());
}
