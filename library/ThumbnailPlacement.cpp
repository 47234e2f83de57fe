#include "ThumbnailPlacement.h"

QRect ComputeThumbnailPlacement(int w, int h)
{
    if (w <= 0 || h <= 0)
        return {};
    // The factors are rounded to single precision on purpose: that rounding is what makes
    // a 640 × 480 picture 69 pixels wide, and thumbnails must come out the same everywhere.
    const float sx = static_cast<float>(kThumbnailWidth) / static_cast<float>(w);
    const float sy = static_cast<float>(kThumbnailHeight) / static_cast<float>(h);
    int x = 0;
    int y = 0;
    float s;
    if (sx > sy) {
        s = sy;
        x = static_cast<int>(0.5 * (kThumbnailWidth - w * static_cast<double>(s)));
    } else {
        s = sx;
        y = static_cast<int>(0.5 * (kThumbnailHeight - h * static_cast<double>(s)));
    }
    return QRect(x, y, static_cast<int>(w * static_cast<double>(s)), static_cast<int>(h * static_cast<double>(s)));
}
