#pragma once

#include "ColourPair.h"
#include "LevelTableMeta.h"
#include "ZoomAxis.h"

#include <QImage>

#include <cstdint>
#include <vector>

// Makes the picture the video window shows straight from the camera's BGR frame (3 bytes a
// pixel, rows top-down), in one pass at the window's size: the zoom's region of the frame
// (1/factor of it about the view's centre point, or below 1.0 the whole frame reduced on
// black, as the zoom stage draws it), scaled bilinearly, into the window system's 32-bit pixels. When the
// frame carries the threshold's output table, only the pixels the picture samples go
// through it, and a black-and-white table's blend is decided again, so that black and white
// stays pure black and white at every size, shown in the colour pair set.
class CFrameScaler
{
public:
    // Fills target (Format_RGB32, any size) with the frame. pTable: the output byte for each
    // blue value, written into all three channels; null shows the frame's own colours. Not
    // thread-safe: the UI thread uses it.
    void Scale(const std::uint8_t* pSource, int nSourceStride, int nSourceWidth, int nSourceHeight,
               const CZoomView& view, const OutputLevelTable* pTable, QImage& target);
    // The colours a black-and-white table's black and white are shown in from now on.
    void SetColourPair(const CColourPair& pair);

private:
    void Prepare(int nSourceWidth, int nSourceHeight, int nTargetWidth, int nTargetHeight, const CZoomView& view,
                 int nChannels);
    // Horizontal pass over one source row into 16-bit values scaled by 256: three channels a
    // target column, or with a table its level of the blue byte.
    void FilterRow(const std::uint8_t* pRow, const OutputLevelTable* pTable, std::uint16_t* pOut) const;
    const std::uint16_t* CachedRow(int nRow, int nKeep, const std::uint8_t* pSource, int nSourceStride,
                                   const OutputLevelTable* pTable);

    int m_nSourceWidth = 0;
    int m_nSourceHeight = 0;
    int m_nTargetWidth = 0;
    int m_nTargetHeight = 0;
    CZoomView m_view{0.0};
    CColourPair m_pair;
    int m_nChannels = 0;
    CZoomAxis m_columns;
    CZoomAxis m_rows;
    std::vector<std::uint16_t> m_cache[2];
    int m_nCachedRow[2] = {-1, -1};
    std::vector<std::uint8_t> m_blended;   // one target row after the vertical blend
};
