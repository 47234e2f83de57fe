#include "FrameProcessing.h"

#include <array>
#include <bit>
#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <tmmintrin.h>
#endif

namespace {

// Counts the blue values of the frame's pixels; padding bytes are not visited. Four counter
// tables, summed at the end, let a run of equal blue values (the even background of a page)
// spread over four counters instead of queueing on one counter's read-modify-write.
std::array<uint64_t, 256> CountBlueValues(const uint8_t* frame, int32_t width, int32_t height,
                                          int64_t stride)
{
    uint32_t counters[4][256] = {};
    for (int32_t y = 0; y < height; ++y) {
        const uint8_t* pixel = frame + stride * y;
        int32_t x = 0;
        for (; x + 4 <= width; x += 4, pixel += 12) {
            ++counters[0][pixel[0]];
            ++counters[1][pixel[3]];
            ++counters[2][pixel[6]];
            ++counters[3][pixel[9]];
        }
        for (; x < width; ++x, pixel += 3)
            ++counters[0][pixel[0]];
    }
    std::array<uint64_t, 256> histogram{};
    for (const auto& table : counters) {
        for (int v = 0; v < 256; ++v)
            histogram[v] += table[v];
    }
    return histogram;
}

// LevelMap[k]: the share of pixels whose blue value is at most k, scaled to 0..255. The
// operations run in this order in double precision so that every frame gets the same levels.
LevelTable BuildLevelMap(const std::array<uint64_t, 256>& histogram, int32_t width,
                         int32_t height)
{
    LevelTable levelMap{};
    uint64_t atMost = 0;
    for (int k = 0; k < 256; ++k) {
        atMost += histogram[k];
        levelMap[k] = static_cast<uint8_t>(static_cast<double>(atMost) * 255.0 / width / height);
    }
    return levelMap;
}

} // namespace

LevelTable FrameLevelMap(const uint8_t* frame, int32_t width, int32_t height, int64_t stride)
{
    return BuildLevelMap(CountBlueValues(frame, width, height, stride), width, height);
}

LevelTable OutputTable(const LevelTable& levelMap, int blackLevel, const ThresholdSettings& settings)
{
    LevelTable level = levelMap;
    if (settings.mode == 1) {
        const uint8_t flip = settings.invert != 0 ? 255 : 0;
        for (int v = 0; v < 256; ++v)
            level[v] = (levelMap[v] <= blackLevel ? 0 : 255) ^ flip;
    }
    return level;
}

namespace {

// Writes level[blue] into all three bytes of each pixel of one row. Four pixels at a time go
// out as three 32-bit stores instead of twelve byte stores.
void MapRow(uint8_t* pixel, int32_t width, const LevelTable& level)
{
    static_assert(std::endian::native == std::endian::little, "the 32-bit stores assume it");
    int32_t x = 0;
    for (; x + 4 <= width; x += 4, pixel += 12) {
        const uint32_t g0 = level[pixel[0]];
        const uint32_t g1 = level[pixel[3]];
        const uint32_t g2 = level[pixel[6]];
        const uint32_t g3 = level[pixel[9]];
        const uint32_t first = g0 * 0x00010101u | g1 << 24;
        const uint32_t second = g1 * 0x00000101u | g2 * 0x01010000u;
        const uint32_t third = g2 | g3 * 0x01010100u;
        std::memcpy(pixel, &first, 4);
        std::memcpy(pixel + 4, &second, 4);
        std::memcpy(pixel + 8, &third, 4);
    }
    for (; x < width; ++x, pixel += 3) {
        const uint8_t g = level[pixel[0]];
        pixel[0] = g;
        pixel[1] = g;
        pixel[2] = g;
    }
}

#if defined(__x86_64__) || defined(__i386__)
// Black and white for the whole blocks of 16 pixels (48 bytes) of one row; returns the pixels
// done. Each 16-byte part of a block reads its pixels' blue bytes from a 16-byte window that
// holds them all (offsets 0, 15 and 30), repeats every blue byte over its pixel's three bytes,
// then sets white where blue is at least whiteFrom and applies the flip mask.
__attribute__((target("ssse3"))) int32_t ThresholdBlocks(uint8_t* pixel, int32_t width,
                                                         uint8_t whiteFrom, bool flip)
{
    const __m128i spread[3] = {
        _mm_setr_epi8(0, 0, 0, 3, 3, 3, 6, 6, 6, 9, 9, 9, 12, 12, 12, 15),
        _mm_setr_epi8(0, 0, 3, 3, 3, 6, 6, 6, 9, 9, 9, 12, 12, 12, 15, 15),
        _mm_setr_epi8(0, 3, 3, 3, 6, 6, 6, 9, 9, 9, 12, 12, 12, 15, 15, 15),
    };
    const __m128i from = _mm_set1_epi8(static_cast<char>(whiteFrom));
    const __m128i flipMask = _mm_set1_epi8(flip ? -1 : 0);
    int32_t x = 0;
    for (; x + 16 <= width; x += 16, pixel += 48) {
        __m128i window[3];
        for (int r = 0; r < 3; ++r)
            window[r] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pixel + 15 * r));
        for (int r = 0; r < 3; ++r) {
            const __m128i blue = _mm_shuffle_epi8(window[r], spread[r]);
            const __m128i white = _mm_cmpeq_epi8(_mm_max_epu8(blue, from), blue);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(pixel + 16 * r),
                             _mm_xor_si128(white, flipMask));
        }
    }
    return x;
}

bool HasSsse3()
{
    static const bool supported = __builtin_cpu_supports("ssse3");
    return supported;
}
#endif

} // namespace

int ApplyLevelMode(uint8_t* frame, int32_t width, int32_t height, int64_t stride, int blackLevel,
                   const ThresholdSettings& settings)
{
    if (width <= 0 || height <= 0 || (settings.mode != 1 && settings.mode != 2))
        return 1;

    const LevelTable levelMap = FrameLevelMap(frame, width, height, stride);
    const LevelTable level = OutputTable(levelMap, blackLevel, settings);

    // The pixels that no vector block covers go through the table, which holds the same results.
#if defined(__x86_64__) || defined(__i386__)
    if (settings.mode == 1 && HasSsse3()) {
        // LevelMap never decreases, so the blue values that turn black are those below
        // whiteFrom. "Nothing is white" is written as "everything is white, flipped".
        int whiteFrom = 0;
        while (whiteFrom < 256 && levelMap[whiteFrom] <= blackLevel)
            ++whiteFrom;
        const bool allBlack = whiteFrom > 255;
        const bool flip = (settings.invert != 0) != allBlack;
        for (int32_t y = 0; y < height; ++y) {
            uint8_t* row = frame + stride * y;
            const int32_t done = ThresholdBlocks(row, width, allBlack ? 0 : whiteFrom, flip);
            MapRow(row + 3 * static_cast<int64_t>(done), width - done, level);
        }
        return 1;
    }
#endif
    for (int32_t y = 0; y < height; ++y)
        MapRow(frame + stride * y, width, level);
    return 1;
}
