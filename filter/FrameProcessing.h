#pragma once

#include "ThresholdSettings.h"

#include <array>
#include <cstddef>
#include <cstdint>

// Pixel work of the threshold filter on 24-bit frames: 3 bytes a pixel in the order blue,
// green, red, rows RowStride bytes apart. Row 0 of the processing is the picture's bottom row,
// so the inset lands at the picture's bottom-left whatever order the buffer keeps its rows in.

// How a frame's rows lie in its buffer. BottomUp: the first row in the buffer is the picture's
// bottom row (the DIB layout). TopDown: the first row in the buffer is the picture's top row.
enum class RowOrder
{
    BottomUp,
    TopDown,
};

// The black level of the black-and-white threshold.
constexpr int ThresholdBlackLevel = 30;

// Bytes from one row to the next: width × bits per pixel in bytes, rounded up to 4.
int64_t RowStride(int32_t width, int32_t bitsPerPixel);

// Processes one frame in place: the level processing of settings.mode, then the inset when
// settings.insetEnabled is non-zero. The frame is left unchanged when its width or height is not
// positive, when bitsPerPixel gives rows too narrow for 3-byte pixels, or when bufferSize is
// below RowStride × height. Padding bytes at the end of each row are neither counted nor changed.
void ProcessFrame(uint8_t* frame, size_t bufferSize, int32_t width, int32_t height,
                  int32_t bitsPerPixel, const ThresholdSettings& settings,
                  RowOrder rowOrder = RowOrder::BottomUp);

// One output byte for each blue value.
using LevelTable = std::array<uint8_t, 256>;

// The frame's level map: entry k is the share of pixels whose blue value is at most k, scaled
// to 0..255 (the equalisation of the blue channel). The buffer must hold stride × height bytes.
LevelTable FrameLevelMap(const uint8_t* frame, int32_t width, int32_t height, int64_t stride);

// What settings.mode writes into all three bytes of a pixel for each blue value: for mode 1
// black where the level is at most blackLevel and white elsewhere (swapped when
// settings.invert is non-zero), for other modes the level itself.
LevelTable OutputTable(const LevelTable& levelMap, int blackLevel, const ThresholdSettings& settings);

// Equalises the blue channel over the whole frame and writes, for mode 1, black or white
// (swapped when settings.invert is non-zero; black where the level is at most blackLevel) and,
// for mode 2, the equalised level into all three bytes of every pixel. Other modes change
// nothing. The buffer must hold stride × height bytes. Returns 1.
int ApplyLevelMode(uint8_t* frame, int32_t width, int32_t height, int64_t stride, int blackLevel,
                   const ThresholdSettings& settings);

// Draws the picture-in-picture inset (a quarter of the width and height, green border) at the
// picture's bottom-left, showing a magnified part of the frame taken before drawing. Returns 1
// when the inset was drawn to the end, 0 when a position outside the buffer stopped it early
// (what was drawn stays) or when no working copy could be allocated (nothing drawn). The buffer
// must hold stride × height bytes, stride at least 3 × width.
int DrawInset(uint8_t* frame, int32_t width, int32_t height, int64_t stride,
              const ThresholdSettings& settings, RowOrder rowOrder = RowOrder::BottomUp);
