#pragma once

#include <QRect>

// Every thumbnail of the library has this size; the list spaces them on this grid.
constexpr int kThumbnailWidth = 70;
constexpr int kThumbnailHeight = 52;
constexpr int kThumbnailGridWidth = 78;
constexpr int kThumbnailGridHeight = 57;

// Where a w × h picture is drawn in the thumbnail: scaled by the smaller of the two
// single-precision factors, centred across the other axis, position and size truncated.
// 1920 × 1080 gives (0, 6) 69 × 39. Empty for a picture without pixels.
QRect ComputeThumbnailPlacement(int w, int h);
