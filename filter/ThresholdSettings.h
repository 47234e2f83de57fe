#pragma once

#include <cstdint>

// The threshold filter's settings. The filter hands one consistent copy of them to each frame.
struct ThresholdSettings
{
    int32_t reserved = 1;      // kept for callers; no processing step reads it
    int32_t mode = 0;          // 0 none, 1 black-and-white, 2 equalised grey
    int32_t insetOffsetX = 0;  // shifts the inset's source region left (pixels)
    int32_t insetOffsetY = 0;  // shifts the inset's source region down (rows)
    int32_t insetEnabled = 0;  // non-zero: draw the picture-in-picture inset
    int32_t invert = 0;        // non-zero: swap black and white in mode 1
};
