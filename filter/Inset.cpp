#include "FrameProcessing.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>
#include <new>

namespace {

constexpr uint8_t BorderColour[3] = {51, 189, 82}; // blue, green, red: a green

// stride × row + 3 × column, saturated at the int64 range: a position that does not fit is far
// outside every buffer, which is all the callers need to know about it.
int64_t BytePosition(int64_t stride, int64_t row, int64_t column)
{
    int64_t rowStart = 0;
    int64_t position = 0;
    if (__builtin_mul_overflow(stride, row, &rowStart) ||
        __builtin_add_overflow(rowStart, 3 * column, &position)) {
        return row < 0 ? std::numeric_limits<int64_t>::min() : std::numeric_limits<int64_t>::max();
    }
    return position;
}

// What the inset reads, in one allocation: 3 × the source column of each inset column (worked
// out once a frame instead of once a pixel), and the frame's bytes [first, last) as they were
// before drawing, in bottom-up (DIB) order whatever the buffer's order, so that a source
// position means the same in both.
class InsetSource
{
public:
    InsetSource(int32_t columns, int64_t first, int64_t last)
        : m_first(first), m_columns(columns),
          m_block(new(std::nothrow) uint8_t[sizeof(int64_t) * columns + (last - first)]),
          m_last(last)
    {
    }

    bool IsAllocated() const { return m_block != nullptr; }

    int64_t* ColumnOffsets() { return reinterpret_cast<int64_t*>(m_block.get()); }

    void CopyFrame(const uint8_t* frame, int32_t height, int64_t stride, RowOrder rowOrder)
    {
        uint8_t* bytes = Bytes();
        if (rowOrder == RowOrder::BottomUp) {
            std::memcpy(bytes, frame + m_first, m_last - m_first);
            return;
        }
        for (int64_t row = m_first / stride; row * stride < m_last; ++row) {
            const int64_t from = std::max(m_first, row * stride);
            const int64_t to = std::min(m_last, (row + 1) * stride);
            std::memcpy(bytes + (from - m_first),
                        frame + (height - 1 - row) * stride + (from - row * stride), to - from);
        }
    }

    const uint8_t* Pixel(int64_t position) { return Bytes() + (position - m_first); }

private:
    uint8_t* Bytes() { return m_block.get() + sizeof(int64_t) * m_columns; }

    int64_t m_first;
    int32_t m_columns;
    std::unique_ptr<uint8_t[]> m_block;
    int64_t m_last;
};

} // namespace

int DrawInset(uint8_t* frame, int32_t width, int32_t height, int64_t stride,
              const ThresholdSettings& settings, RowOrder rowOrder)
{
    const int32_t insetHeight = height / 4;
    const int32_t insetWidth = width / 4;
    if (insetHeight <= 0 || insetWidth <= 0)
        return 1;

    const int32_t border = std::max(std::min(width, height) / 200, 2);
    const double scale = static_cast<float>(height) / 320.0f;
    const int64_t limit = stride * height;
    const int64_t guardRow = 3 * static_cast<int64_t>(height) / 4 - settings.insetOffsetY;
    const int64_t guardColumn = 3 * static_cast<int64_t>(width) / 4 - settings.insetOffsetX;
    const double sourceRowBase = static_cast<double>(7 * static_cast<int64_t>(height) / 8);
    const double sourceColumnBase = static_cast<double>(7 * static_cast<int64_t>(width) / 8);
    const double offsetX = settings.insetOffsetX;
    const double offsetY = settings.insetOffsetY;
    const auto sourceRow = [&](int32_t i) {
        return static_cast<int64_t>(i / scale + sourceRowBase - offsetY);
    };
    const auto sourceColumn = [&](int32_t j) {
        return static_cast<int64_t>(j / scale + sourceColumnBase - offsetX);
    };

    // Source rows and columns never decrease along the inset, so every read falls between the
    // first and the last pixel's source; only those bytes are copied.
    const int64_t first = std::max<int64_t>(
        BytePosition(stride, sourceRow(0), sourceColumn(0)), 0);
    const int64_t lastRead = std::min(
        BytePosition(stride, sourceRow(insetHeight - 1), sourceColumn(insetWidth - 1)),
        limit - 3);
    InsetSource source(insetWidth, first, lastRead < first ? first : lastRead + 3);
    if (!source.IsAllocated())
        return 0;
    int64_t* columnOffsets = source.ColumnOffsets();
    for (int32_t j = 0; j < insetWidth; ++j)
        columnOffsets[j] = 3 * sourceColumn(j);
    source.CopyFrame(frame, height, stride, rowOrder);

    for (int32_t i = 0; i < insetHeight; ++i) {
        uint8_t* destination =
            frame + stride * (rowOrder == RowOrder::BottomUp ? i : height - 1 - i);
        const int64_t guardStart = BytePosition(stride, i + guardRow, guardColumn);
        const int64_t sourceStart = BytePosition(stride, sourceRow(i), 0);
        const bool borderRow = i < border || i > insetHeight - border;
        for (int32_t j = 0; j < insetWidth; ++j, destination += 3) {
            int64_t guard = 0;
            if (__builtin_add_overflow(guardStart, 3 * static_cast<int64_t>(j), &guard) ||
                guard < 0 || guard > limit) {
                return 0;
            }
            if (borderRow || j < border || j > insetWidth - border) {
                std::memcpy(destination, BorderColour, 3);
                continue;
            }
            int64_t position = 0;
            if (__builtin_add_overflow(sourceStart, columnOffsets[j], &position) ||
                position < 0 || position > limit - 3) {
                return 0;
            }
            std::memcpy(destination, source.Pixel(position), 3);
        }
    }
    return 1;
}
