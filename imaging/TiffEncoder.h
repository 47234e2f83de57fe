#pragma once

#include "ImageEncoder.h"

// The "image/tiff" encoder: one strip-organised image, RGB for 24-bit bitmaps and black-is-0
// grey for indexed ones, with the resolution in dots per inch. An EncoderCompression value
// chooses none, LZW, CCITT group 3 or group 4 (the CCITT ones for 1-bit bitmaps only);
// without one the image is LZW compressed.
bool EncodeTiff(const CodecBitmap& bitmap, const EncoderParameters& parameters, int nFd);
