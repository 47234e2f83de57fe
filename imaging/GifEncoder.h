#pragma once

#include "ImageEncoder.h"

// The "image/gif" encoder: one LZW-coded image with a global palette. Indexed bitmaps keep
// their grey palette; 24-bit bitmaps are reduced to the colours of CColourCube. GIF holds no
// resolution and has one fixed compression, so the parameters are not used.
bool EncodeGif(const CodecBitmap& bitmap, const EncoderParameters& parameters, int nFd);
