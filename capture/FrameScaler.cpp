/*
 * Scales a BGR frame bilinearly into a 32-bit image with a horizontal pass per source row and a
 * vertical blend per target row. Scale has Prepare build the index and weight tables, fetches the
 * two source rows of a target row through CachedRow, which runs FilterRow on a miss, and blends
 * them into m_blended; ShowDecided, ShowGrey or ShowColour then turns that row into pixels. The
 * axis tables survive from frame to frame while the geometry stays the same, but the filtered rows
 * hold one frame's contents and are dropped when Scale starts on the next.
 */
#include "FrameScaler.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>

#include <emmintrin.h>
#include <tmmintrin.h>

namespace
{
constexpr int kWeightOne = CZoomAxis::kWeightOne;
constexpr std::uint32_t kOpaque = 0xFF000000u;

constexpr std::array<std::uint8_t, 256> MakeDecided()
{
    std::array<std::uint8_t, 256> table{};
    for (int v = 0; v < 256; ++v)
        table[static_cast<size_t>(v)] = v < 128 ? 0 : 255;
    return table;
}
// The scalar tail of ShowDecided reads this table. It must split at the same 128 as the vector
// test there, or the last pixels of a row would differ from the rest.
constexpr std::array<std::uint8_t, 256> kDecided = MakeDecided();

// Grey levels to opaque pixels of that grey. SSE2, which every x86-64 processor has, 16
// pixels at a time.
void ShowGrey(const std::uint8_t* pGrey, size_t nCount, std::uint32_t* pOut)
{
    const __m128i opaque = _mm_set1_epi8(static_cast<char>(0xFF));
    size_t x = 0;
    for (; x + 16 <= nCount; x += 16)
    {
        const __m128i grey = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pGrey + x));
        // Two rounds of interleaving build the pixels: the byte pairs g g and g FF join as g g g
        // FF in memory, which a little-endian read sees as 0xFFgggggg.
        const __m128i pairsLow = _mm_unpacklo_epi8(grey, grey);     // g g
        const __m128i pairsHigh = _mm_unpackhi_epi8(grey, grey);
        const __m128i alphaLow = _mm_unpacklo_epi8(grey, opaque);   // g FF
        const __m128i alphaHigh = _mm_unpackhi_epi8(grey, opaque);
        auto* pTarget = reinterpret_cast<__m128i*>(pOut + x);
        _mm_storeu_si128(pTarget, _mm_unpacklo_epi16(pairsLow, alphaLow));
        _mm_storeu_si128(pTarget + 1, _mm_unpackhi_epi16(pairsLow, alphaLow));
        _mm_storeu_si128(pTarget + 2, _mm_unpacklo_epi16(pairsHigh, alphaHigh));
        _mm_storeu_si128(pTarget + 3, _mm_unpackhi_epi16(pairsHigh, alphaHigh));
    }
    for (; x < nCount; ++x)
        pOut[x] = kOpaque | std::uint32_t(pGrey[x]) * 0x010101u;
}

// Grey levels decided again at 128: the paper's colour from there up, the text's below.
// SSE2, 16 pixels at a time.
void ShowDecided(const std::uint8_t* pGrey, size_t nCount, const CColourPair& pair, std::uint32_t* pOut)
{
    const __m128i text = _mm_set1_epi32(static_cast<int>(pair.text));
    const __m128i paper = _mm_set1_epi32(static_cast<int>(pair.paper));
    size_t x = 0;
    for (; x + 16 <= nCount; x += 16)
    {
        // The bytes from 128 up are the negative ones: all ones where the paper shows.
        const __m128i light = _mm_cmplt_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(pGrey + x)),
                                             _mm_setzero_si128());
        // Doubling the mask bytes twice widens one byte per pixel to the 32 bits of an output
        // pixel, in the same order.
        const __m128i wordsLow = _mm_unpacklo_epi8(light, light);
        const __m128i wordsHigh = _mm_unpackhi_epi8(light, light);
        const __m128i masks[4] = {_mm_unpacklo_epi16(wordsLow, wordsLow), _mm_unpackhi_epi16(wordsLow, wordsLow),
                                  _mm_unpacklo_epi16(wordsHigh, wordsHigh), _mm_unpackhi_epi16(wordsHigh, wordsHigh)};
        auto* pTarget = reinterpret_cast<__m128i*>(pOut + x);
        for (int n = 0; n < 4; ++n)
            _mm_storeu_si128(pTarget + n,
                             _mm_or_si128(_mm_and_si128(masks[n], paper), _mm_andnot_si128(masks[n], text)));
    }
    for (; x < nCount; ++x)
        pOut[x] = kDecided[pGrey[x]] ? pair.paper : pair.text;
}

void ShowColourScalar(const std::uint8_t* pBgr, size_t nFrom, size_t nCount, std::uint32_t* pOut)
{
    for (size_t x = nFrom; x < nCount; ++x)
    {
        const std::uint8_t* p = pBgr + 3 * x;
        pOut[x] = kOpaque | (std::uint32_t(p[2]) << 16) | (std::uint32_t(p[1]) << 8) | p[0];
    }
}

// BGR triplets to opaque pixels, four at a time by a byte shuffle (SSSE3). Each load reads 16
// bytes for 12: the last group is left to the scalar loop so that no read passes the row.
__attribute__((target("ssse3"))) void ShowColourShuffled(const std::uint8_t* pBgr, size_t nCount, std::uint32_t* pOut)
{
    // Takes the three bytes of a pixel and writes zero where the index is -1; the OR with kOpaque
    // then fills that alpha byte.
    const __m128i spread = _mm_setr_epi8(0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1);
    const __m128i opaque = _mm_set1_epi32(static_cast<int>(kOpaque));
    size_t x = 0;
    // A group consumes 4 pixels but its load touches 16 bytes, so it needs 6 pixels (18 bytes)
    // left. With 10 pixels the groups start at 0 and 4, and the scalar loop does pixels 8 and 9.
    for (; x + 6 <= nCount; x += 4)
    {
        const __m128i bgr = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pBgr + 3 * x));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(pOut + x), _mm_or_si128(_mm_shuffle_epi8(bgr, spread), opaque));
    }
    ShowColourScalar(pBgr, x, nCount, pOut);
}

void ShowColour(const std::uint8_t* pBgr, size_t nCount, std::uint32_t* pOut)
{
    // The processor is asked once, on the first call. The shuffled version must not run without
    // SSSE3, where its instructions would be illegal.
    static const bool bShuffle = __builtin_cpu_supports("ssse3");
    if (bShuffle)
        ShowColourShuffled(pBgr, nCount, pOut);
    else
        ShowColourScalar(pBgr, 0, nCount, pOut);
}
}

void CFrameScaler::SetColourPair(const CColourPair& pair)
{
    // Nothing prepared depends on the pair: it is read when a row is shown, so the change appears
    // with the next Scale.
    m_pair = pair;
}

void CFrameScaler::Prepare(int nSourceWidth, int nSourceHeight, int nTargetWidth, int nTargetHeight,
                           const CZoomView& view, int nChannels)
{
    // The channel count belongs to the comparison: going from a table to plain colours triples the
    // row length, so the buffers must be resized even when the geometry is the same.
    if (nSourceWidth == m_nSourceWidth && nSourceHeight == m_nSourceHeight && nTargetWidth == m_nTargetWidth
        && nTargetHeight == m_nTargetHeight && view == m_view && nChannels == m_nChannels)
        return;
    m_nSourceWidth = nSourceWidth;
    m_nSourceHeight = nSourceHeight;
    m_nTargetWidth = nTargetWidth;
    m_nTargetHeight = nTargetHeight;
    m_view = view;
    m_nChannels = nChannels;
    m_columns.Build(nSourceWidth, nTargetWidth, view.dFactor, view.dCentreX);
    m_rows.Build(nSourceHeight, nTargetHeight, view.dFactor, view.dCentreY);
    const size_t nInner = static_cast<size_t>(m_columns.m_nEnd - m_columns.m_nFirst) * static_cast<size_t>(nChannels);
    m_cache[0].assign(nInner, 0);
    m_cache[1].assign(nInner, 0);
    m_blended.assign(nInner, 0);
}

void CFrameScaler::FilterRow(const std::uint8_t* pRow, const OutputLevelTable* pTable, std::uint16_t* pOut) const
{
    const std::int32_t* pIndex = m_columns.m_index.data();
    const std::int32_t* pNext = m_columns.m_next.data();
    const std::uint16_t* pWeight = m_columns.m_weight.data();
    if (pTable)
    {
        // The table's levels of the two pixels are blended, not their blue values: a thin
        // dark stroke blended with the paper first would come out lighter than the black
        // level and vanish.
        const std::uint8_t* pLevel = pTable->data();
        for (int x = m_columns.m_nFirst; x < m_columns.m_nEnd; ++x)
        {
            const int nWeight1 = pWeight[x];
            *pOut++ = static_cast<std::uint16_t>(pLevel[pRow[3 * pIndex[x]]] * (kWeightOne - nWeight1)
                                                 + pLevel[pRow[3 * pNext[x]]] * nWeight1);
        }
        return;
    }
    for (int x = m_columns.m_nFirst; x < m_columns.m_nEnd; ++x)
    {
        const std::uint8_t* p0 = pRow + 3 * pIndex[x];
        const std::uint8_t* p1 = pRow + 3 * pNext[x];
        const int nWeight1 = pWeight[x];
        // The two weights add up to 256, so a pair of full-white pixels gives 255 * 256 = 65280,
        // which still fits in 16 bits.
        const int nWeight0 = kWeightOne - nWeight1;
        for (int c = 0; c < 3; ++c)
            *pOut++ = static_cast<std::uint16_t>(p0[c] * nWeight0 + p1[c] * nWeight1);
    }
}

// Gives the filtered form of a source row from one of two slots, filtering it on a miss. nKeep is
// the other row the same target row needs, and its slot is spared: after rows 4 and 5, asking for
// 5 and 6 finds 5 in slot 1 and overwrites 4 in slot 0. When enlarging, neighbouring target rows
// thus share the filtering work. The pointer's contents hold until a later call refills that slot.
const std::uint16_t* CFrameScaler::CachedRow(int nRow, int nKeep, const std::uint8_t* pSource, int nSourceStride,
                                             const OutputLevelTable* pTable)
{
    for (int nSlot = 0; nSlot < 2; ++nSlot)
    {
        if (m_nCachedRow[nSlot] == nRow)
            return m_cache[nSlot].data();
    }
    const int nSlot = m_nCachedRow[0] == nKeep ? 1 : 0;
    FilterRow(pSource + static_cast<std::ptrdiff_t>(nRow) * nSourceStride, pTable, m_cache[nSlot].data());
    m_nCachedRow[nSlot] = nRow;
    return m_cache[nSlot].data();
}

void CFrameScaler::Scale(const std::uint8_t* pSource, int nSourceStride, int nSourceWidth, int nSourceHeight,
                         const CZoomView& view, const OutputLevelTable* pTable, QImage& target)
{
    const int nTargetWidth = target.width();
    const int nTargetHeight = target.height();
    // The negated comparison also turns away a NaN factor. On this return the target is left as it
    // was, not blackened.
    if (nTargetWidth <= 0 || nTargetHeight <= 0 || nSourceWidth <= 0 || nSourceHeight <= 0 || !(view.dFactor > 0.0))
        return;
    // With a table only the blue byte decides the pixel.
    const int nChannels = pTable ? 1 : 3;
    const bool bBinary =
        pTable && std::all_of(pTable->begin(), pTable->end(), [](std::uint8_t v) { return v == 0 || v == 255; });
    Prepare(nSourceWidth, nSourceHeight, nTargetWidth, nTargetHeight, view, nChannels);
    // The cached rows belong to the previous frame, and Prepare does not clear these indices;
    // without the reset, an unchanged geometry would show rows of the old picture.
    m_nCachedRow[0] = m_nCachedRow[1] = -1;

    const int nFirst = m_columns.m_nFirst;
    const int nEnd = m_columns.m_nEnd;
    const size_t nInner = static_cast<size_t>(nEnd - nFirst) * static_cast<size_t>(nChannels);
    std::uint8_t* __restrict pBlended = m_blended.data();
    for (int y = 0; y < nTargetHeight; ++y)
    {
        auto* pOut = reinterpret_cast<std::uint32_t*>(target.scanLine(y));
        if (y < m_rows.m_nFirst || y >= m_rows.m_nEnd || nInner == 0)
        {
            std::fill(pOut, pOut + nTargetWidth, kOpaque);
            continue;
        }
        std::fill(pOut, pOut + nFirst, kOpaque);
        std::fill(pOut + nEnd, pOut + nTargetWidth, kOpaque);

        const int nRow0 = m_rows.m_index[static_cast<size_t>(y)];
        const int nRow1 = m_rows.m_next[static_cast<size_t>(y)];
        const std::uint16_t* __restrict pUpper = CachedRow(nRow0, nRow1, pSource, nSourceStride, pTable);
        const std::uint16_t* __restrict pLower = CachedRow(nRow1, nRow0, pSource, nSourceStride, pTable);
        const std::uint32_t nWeight1 = m_rows.m_weight[static_cast<size_t>(y)];
        // Both passes scale by 256, so the blend is divided by 65536, with 32768 added for
        // rounding. Upper 65280 and lower 0 at nWeight1 64 give (65280 * 192 + 32768) >> 16 = 191.
        const std::uint32_t nWeight0 = kWeightOne - nWeight1;
        // The vertical blend runs over plain arrays and vectorises.
        for (size_t i = 0; i < nInner; ++i)
            pBlended[i] = static_cast<std::uint8_t>((pUpper[i] * nWeight0 + pLower[i] * nWeight1 + 32768u) >> 16);

        // A black-and-white table's blend is decided again: only the pair's two colours at
        // every size, the edges where the enlarged shapes' outlines run.
        if (bBinary)
            ShowDecided(pBlended, nInner, m_pair, pOut + nFirst);
        else if (pTable)
            ShowGrey(pBlended, nInner, pOut + nFirst);
        else
            ShowColour(pBlended, nInner / 3, pOut + nFirst);
    }
}
