#pragma once

#include <gst/video/video.h>

#include <cstdint>

// One plane of BGR pixels (3 bytes each) with its row stride in bytes.
struct CBgrPlane
{
    uint8_t* pData;
    int nWidth;
    int nHeight;
    int nStride;
};

// True when the method makes the picture as wide as it was high.
bool MethodSwapsSides(GstVideoOrientationMethod method);

// Writes the picture turned and mirrored as the method says into target, which has the
// turned size; the identity, "auto" and "custom" copy the picture as it is.
void TurnBgrPicture(const CBgrPlane& source, GstVideoOrientationMethod method, const CBgrPlane& target);
