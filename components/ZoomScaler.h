#pragma once

#include "ZoomAxis.h"

#include <cstdint>
#include <vector>

// Bilinear magnifier of a BGR picture (3 bytes a pixel, rows top-down) about the view's
// centre point: the output keeps the input's size and shows 1/factor of it enlarged, or,
// below 1.0, the whole picture reduced and centred on black. Not thread-safe: one streaming thread uses it.
class CZoomScaler
{
public:
    // Recomputes the sampling tables when the size or the view changed; cheap otherwise.
    void Prepare(int nWidth, int nHeight, const CZoomView& view);

    // Draws the zoomed picture of pSource into pTarget; both are the prepared size.
    void Scale(const uint8_t* pSource, int nSourceStride, uint8_t* pTarget, int nTargetStride);

private:
    // Horizontal pass over one source row into 16-bit values scaled by 256.
    void FilterRow(const uint8_t* pRow, uint16_t* pOut) const;
    // The filtered source row nRow, computed at most once a frame; keeps the row nKeep cached.
    const uint16_t* CachedRow(int nRow, int nKeep, const uint8_t* pSource, int nSourceStride);

    int m_nWidth = 0;
    int m_nHeight = 0;
    CZoomView m_view{0.0};
    CZoomAxis m_columns;
    CZoomAxis m_rows;
    std::vector<int32_t> m_columnOffset; // byte offsets of m_columns' source pixels
    std::vector<int32_t> m_columnStep;   // 3, or 0 where the successor is the pixel itself
    std::vector<uint16_t> m_cache[2];
    int m_nCachedRow[2] = {-1, -1};
};
