#include "FrameScaler.h"

#include <bit>
#include <cstring>

namespace
{
inline std::uint32_t Rgb32(const std::uint8_t* pBgr)
{
    return 0xFF000000u | (std::uint32_t(pBgr[2]) << 16) | (std::uint32_t(pBgr[1]) << 8) | pBgr[0];
}

// One row at its own size: four pixels from three 32-bit words (little-endian bytes
// B0 G0 R0 B1 | G1 R1 B2 G2 | R2 B3 G3 R3), the rest one by one.
void ConvertRow(const std::uint8_t* pRow, std::uint32_t* pOut, int nWidth)
{
    static_assert(std::endian::native == std::endian::little);
    int x = 0;
    for (; x + 4 <= nWidth; x += 4)
    {
        std::uint32_t words[3];
        std::memcpy(words, pRow + 3 * x, sizeof words);
        pOut[x] = 0xFF000000u | (words[0] & 0xFFFFFFu);
        pOut[x + 1] = 0xFF000000u | (words[0] >> 24) | ((words[1] & 0xFFFFu) << 8);
        pOut[x + 2] = 0xFF000000u | (words[1] >> 16) | ((words[2] & 0xFFu) << 16);
        pOut[x + 3] = 0xFF000000u | (words[2] >> 8);
    }
    for (; x < nWidth; ++x)
        pOut[x] = Rgb32(pRow + 3 * x);
}
}

void CFrameScaler::Prepare(int nSourceWidth, int nSourceHeight, int nTargetWidth, int nTargetHeight)
{
    if (nSourceWidth == m_nSourceWidth && nSourceHeight == m_nSourceHeight && nTargetWidth == m_nTargetWidth
        && nTargetHeight == m_nTargetHeight)
        return;
    m_nSourceWidth = nSourceWidth;
    m_nSourceHeight = nSourceHeight;
    m_nTargetWidth = nTargetWidth;
    m_nTargetHeight = nTargetHeight;
    m_columnOffset.resize(static_cast<size_t>(nTargetWidth));
    for (int x = 0; x < nTargetWidth; ++x)
    {
        // Sample at the centre of the target pixel.
        const long long nSourceX = (2LL * x + 1) * nSourceWidth / (2LL * nTargetWidth);
        m_columnOffset[static_cast<size_t>(x)] = static_cast<std::int32_t>(3 * nSourceX);
    }
    m_sourceRow.resize(static_cast<size_t>(nTargetHeight));
    for (int y = 0; y < nTargetHeight; ++y)
        m_sourceRow[static_cast<size_t>(y)] =
            static_cast<std::int32_t>((2LL * y + 1) * nSourceHeight / (2LL * nTargetHeight));
}

void CFrameScaler::Scale(const std::uint8_t* pSource, int nSourceStride, int nSourceWidth, int nSourceHeight,
                         QImage& target)
{
    const int nTargetWidth = target.width();
    const int nTargetHeight = target.height();
    if (nTargetWidth <= 0 || nTargetHeight <= 0 || nSourceWidth <= 0 || nSourceHeight <= 0)
        return;
    Prepare(nSourceWidth, nSourceHeight, nTargetWidth, nTargetHeight);
    const std::int32_t* pOffsets = m_columnOffset.data();
    std::uint8_t* pTargetBits = target.bits();
    const qsizetype nTargetStride = target.bytesPerLine();
    const bool bSameWidth = nTargetWidth == nSourceWidth;
    for (int y = 0; y < nTargetHeight; ++y)
    {
        auto* pOut = reinterpret_cast<std::uint32_t*>(pTargetBits + y * nTargetStride);
        const std::int32_t nSourceRow = m_sourceRow[static_cast<size_t>(y)];
        // Enlarged pictures repeat source rows: copy the row already converted.
        if (y > 0 && nSourceRow == m_sourceRow[static_cast<size_t>(y - 1)])
        {
            std::memcpy(pOut, pOut - nTargetStride / 4, static_cast<size_t>(nTargetWidth) * 4);
            continue;
        }
        const std::uint8_t* pRow = pSource + static_cast<long>(nSourceRow) * nSourceStride;
        if (bSameWidth)
        {
            ConvertRow(pRow, pOut, nTargetWidth);
            continue;
        }
        for (int x = 0; x < nTargetWidth; ++x)
            pOut[x] = Rgb32(pRow + pOffsets[x]);
    }
}
