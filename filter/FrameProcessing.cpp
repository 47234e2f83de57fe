#include "FrameProcessing.h"

int64_t RowStride(int32_t width, int32_t bitsPerPixel)
{
    return (static_cast<int64_t>(width) * bitsPerPixel / 8 + 3) / 4 * 4;
}

void ProcessFrame(uint8_t* frame, size_t bufferSize, int32_t width, int32_t height,
                  int32_t bitsPerPixel, const ThresholdSettings& settings, RowOrder rowOrder)
{
    if (frame == nullptr || width <= 0 || height <= 0)
        return;
    const int64_t stride = RowStride(width, bitsPerPixel);
    // Both steps walk 3-byte pixels; narrower rows would take them into the next row and,
    // on the last rows, past the buffer.
    if (stride < 3 * static_cast<int64_t>(width))
        return;
    if (static_cast<uint64_t>(stride) > bufferSize / static_cast<uint64_t>(height))
        return;

    if (settings.mode != 0)
        ApplyLevelMode(frame, width, height, stride, ThresholdBlackLevel, settings);
    if (settings.insetEnabled != 0)
        DrawInset(frame, width, height, stride, settings, rowOrder);
}
