#pragma once

#include "ImageEncoder.h"

// The "image/bmp" encoder: an uncompressed bitmap file in the bitmap's own row layout, rows
// stored bottom row first as the format expects, the resolution in pixels per metre and a
// grey palette for indexed bitmaps. BMP output has no compression, so the parameters are not
// used.
bool EncodeBmp(const CodecBitmap& bitmap, const EncoderParameters& parameters, int nFd);
