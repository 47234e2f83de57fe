#pragma once

#include "FrameProcessing.h"

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

// A 24-bit frame buffer for the tests: rows `stride` bytes apart, padding bytes set to a marker
// so that a stray write shows.
struct TestFrame
{
    TestFrame(int32_t frameWidth, int32_t frameHeight, uint8_t padding = 0xEE)
        : width(frameWidth), height(frameHeight), stride(RowStride(frameWidth, 24)),
          bytes(static_cast<size_t>(stride * frameHeight), padding)
    {
    }

    uint8_t* Pixel(int32_t x, int32_t row) { return bytes.data() + stride * row + 3 * x; }
    const uint8_t* Pixel(int32_t x, int32_t row) const
    {
        return bytes.data() + stride * row + 3 * x;
    }

    void Set(int32_t x, int32_t row, uint8_t blue, uint8_t green, uint8_t red)
    {
        uint8_t* pixel = Pixel(x, row);
        pixel[0] = blue;
        pixel[1] = green;
        pixel[2] = red;
    }

    // The same picture with its rows in the opposite order.
    TestFrame Flipped() const
    {
        TestFrame flipped(width, height);
        for (int32_t row = 0; row < height; ++row) {
            std::copy_n(bytes.begin() + stride * row, stride,
                        flipped.bytes.begin() + stride * (height - 1 - row));
        }
        return flipped;
    }

    // A page of print: a light, slightly noisy background with dark strokes in lines of text,
    // and random padding bytes.
    static TestFrame TextPage(int32_t width, int32_t height, uint32_t seed = 7)
    {
        TestFrame frame(width, height);
        std::mt19937 random(seed);
        for (auto& byte : frame.bytes)
            byte = static_cast<uint8_t>(random());
        for (int32_t row = 0; row < height; ++row) {
            const bool textLine = (row / 12) % 2 == 1;
            for (int32_t x = 0; x < width; ++x) {
                const bool ink = textLine && (x * 7 + row * 3) % 23 < 6 && (x / 40) % 5 != 4;
                const uint8_t base = ink ? 40 : 215;
                const auto noise = static_cast<uint8_t>(random() % 24);
                frame.Set(x, row, base + noise, base + noise / 2, base + noise / 3);
            }
        }
        return frame;
    }

    int32_t width;
    int32_t height;
    int64_t stride;
    std::vector<uint8_t> bytes;
};
