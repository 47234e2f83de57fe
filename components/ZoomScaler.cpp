/*
 * Resamples a BGR picture bilinearly in two passes, first along the columns into 16-bit rows, then
 * between two such rows into output bytes. Prepare must run before Scale, as it builds the tables
 * and sizes the two-row cache that Scale works with. Scale gets its rows through CachedRow, which
 * calls FilterRow on a miss.
 */
#include "ZoomScaler.h"

#include <cstddef>
#include <cstring>

namespace
{
constexpr int kBytesPerPixel = 3;
constexpr int kWeightOne = CZoomAxis::kWeightOne;
}

void CZoomScaler::Prepare(int nWidth, int nHeight, const CZoomView& view)
{
    if (nWidth == m_nWidth && nHeight == m_nHeight && view == m_view)
        return;
    m_nWidth = nWidth;
    m_nHeight = nHeight;
    m_view = view;

    m_columns.Build(nWidth, nWidth, view.dFactor, view.dCentreX);
    m_rows.Build(nHeight, nHeight, view.dFactor, view.dCentreY);

    m_columnOffset.assign(nWidth, 0);
    m_columnStep.assign(nWidth, 0);
    for (int x = m_columns.m_nFirst; x < m_columns.m_nEnd; ++x) {
        m_columnOffset[x] = m_columns.m_index[x] * kBytesPerPixel;
        // Neighbours 7 and 8 give a step of 3; where next equals index the step is 0, so FilterRow
        // reads the same pixel twice instead of running past the row.
        m_columnStep[x] = (m_columns.m_next[x] - m_columns.m_index[x]) * kBytesPerPixel;
    }
    // The cache holds just the drawn columns, so its first element belongs to column m_nFirst, not
    // column 0.
    const size_t nCacheSize = static_cast<size_t>(m_columns.m_nEnd - m_columns.m_nFirst) * kBytesPerPixel;
    m_cache[0].assign(nCacheSize, 0);
    m_cache[1].assign(nCacheSize, 0);
}

void CZoomScaler::FilterRow(const uint8_t* pRow, uint16_t* pOut) const
{
    for (int x = m_columns.m_nFirst; x < m_columns.m_nEnd; ++x) {
        const uint8_t* p = pRow + m_columnOffset[x];
        const int nStep = m_columnStep[x];
        const int nWeight1 = m_columns.m_weight[x];
        const int nWeight0 = kWeightOne - nWeight1;
        // The weights add up to 256, so the largest sum, 255 * 256 = 65280, fits 16 bits. Values
        // 100 and 200 with nWeight1 = 64 give 32000, which is 125 * 256.
        pOut[0] = static_cast<uint16_t>(p[0] * nWeight0 + p[nStep] * nWeight1);
        pOut[1] = static_cast<uint16_t>(p[1] * nWeight0 + p[nStep + 1] * nWeight1);
        pOut[2] = static_cast<uint16_t>(p[2] * nWeight0 + p[nStep + 2] * nWeight1);
        pOut += kBytesPerPixel;
    }
}

const uint16_t* CZoomScaler::CachedRow(int nRow, int nKeep, const uint8_t* pSource, int nSourceStride)
{
    for (int nSlot = 0; nSlot < 2; ++nSlot) {
        if (m_nCachedRow[nSlot] == nRow)
            return m_cache[nSlot].data();
    }
    // Overwrites the slot that does not hold nKeep. With rows 4 and 5 cached and 5 and 6 wanted,
    // row 6 replaces row 4.
    const int nSlot = m_nCachedRow[0] == nKeep ? 1 : 0;
    FilterRow(pSource + static_cast<std::ptrdiff_t>(nRow) * nSourceStride, m_cache[nSlot].data());
    m_nCachedRow[nSlot] = nRow;
    return m_cache[nSlot].data();
}

void CZoomScaler::Scale(const uint8_t* pSource, int nSourceStride, uint8_t* pTarget, int nTargetStride)
{
    // Zooming in, neighbouring output rows share source rows: each source row is filtered
    // horizontally once and the vertical blend, which vectorises, runs per output row.
    m_nCachedRow[0] = m_nCachedRow[1] = -1;

    const size_t nRowBytes = static_cast<size_t>(m_nWidth) * kBytesPerPixel;
    const size_t nLeftBytes = static_cast<size_t>(m_columns.m_nFirst) * kBytesPerPixel;
    const size_t nInnerBytes = static_cast<size_t>(m_columns.m_nEnd - m_columns.m_nFirst) * kBytesPerPixel;
    const size_t nRightBytes = nRowBytes - nLeftBytes - nInnerBytes;

    for (int y = 0; y < m_nHeight; ++y) {
        uint8_t* __restrict pOut = pTarget + static_cast<std::ptrdiff_t>(y) * nTargetStride;
        if (y < m_rows.m_nFirst || y >= m_rows.m_nEnd || nInnerBytes == 0) {
            std::memset(pOut, 0, nRowBytes);
            continue;
        }
        std::memset(pOut, 0, nLeftBytes);
        std::memset(pOut + nLeftBytes + nInnerBytes, 0, nRightBytes);

        const int nRow0 = m_rows.m_index[y];
        const int nRow1 = m_rows.m_next[y];
        const uint16_t* __restrict pUpper = CachedRow(nRow0, nRow1, pSource, nSourceStride);
        // Passing nRow0 as the row to keep stops this call from overwriting the data pUpper points
        // to.
        const uint16_t* __restrict pLower = CachedRow(nRow1, nRow0, pSource, nSourceStride);
        const uint32_t nWeight1 = m_rows.m_weight[y];
        const uint32_t nWeight0 = kWeightOne - nWeight1;
        pOut += nLeftBytes;
        // Both passes scale by 256, hence the shift by 16; 32768 is half a unit and rounds to
        // nearest. Inputs 32000 and 64000 at equal weights mean 187.5 and give 188.
        for (size_t i = 0; i < nInnerBytes; ++i)
            pOut[i] = static_cast<uint8_t>((pUpper[i] * nWeight0 + pLower[i] * nWeight1 + 32768u) >> 16);
    }
}
