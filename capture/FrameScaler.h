#pragma once

#include <QImage>

#include <cstdint>
#include <vector>

// Scales BGR frames (3 bytes a pixel, rows top-down) to the size of the video window in one
// pass that also converts them to the window system's 32-bit pixels, so that painting is a
// plain copy. Nearest-neighbour sampling keeps the edges of black-and-white text sharp.
class CFrameScaler
{
public:
    // Fills target (Format_RGB32, any size) with the frame. Not thread-safe: the UI thread
    // uses it.
    void Scale(const std::uint8_t* pSource, int nSourceStride, int nSourceWidth, int nSourceHeight,
               QImage& target);

private:
    void Prepare(int nSourceWidth, int nSourceHeight, int nTargetWidth, int nTargetHeight);

    int m_nSourceWidth = 0;
    int m_nSourceHeight = 0;
    int m_nTargetWidth = 0;
    int m_nTargetHeight = 0;
    std::vector<std::int32_t> m_columnOffset;   // byte offset of each target column's source pixel
    std::vector<std::int32_t> m_sourceRow;      // source row of each target row
};
