#pragma once

#include "ImageEncoder.h"

// The "image/jpeg" encoder: a baseline JFIF file, colour for 24-bit bitmaps and grey for
// indexed ones, with the resolution as density in dots per inch. An EncoderQuality value is
// clamped into the library's 0..100 scale; without one the library's default quality is used.
bool EncodeJpeg(const CodecBitmap& bitmap, const EncoderParameters& parameters, int nFd);
