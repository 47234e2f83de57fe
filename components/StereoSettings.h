#pragma once

#include "StereoCameraProperties.h"

// What the stereo processing does with a side-by-side frame. Holds the defaults of a camera
// that nobody has set up yet: processing off, red-cyan anaglyph, eyes aligned.
struct CStereoSettings
{
    bool bEnable = false;
    bool bSwapEyes = false;
    int nColour = kStereoColourRedCyan;
    int nMode = kStereoModeAnaglyph;
    int nOffsetX = 0;
    int nOffsetY = 0;

    friend bool operator==(const CStereoSettings&, const CStereoSettings&) = default;
};
