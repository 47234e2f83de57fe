#include "PictureTurner.h"

#include <algorithm>
#include <cstring>

namespace
{
// Source rows and columns taken together: a tile's rows and target rows stay in the cache
// while it is turned, which makes a quarter turn about four times as fast as pixel by pixel.
constexpr int kTile = 64;

// One pixel as four bytes: the fourth is the next pixel's first, rewritten when that pixel is.
inline void MovePixelWide(const uint8_t* pFrom, uint8_t* pTo)
{
    uint32_t nPixel;
    std::memcpy(&nPixel, pFrom, sizeof nPixel);
    std::memcpy(pTo, &nPixel, sizeof nPixel);
}

inline void MovePixel(const uint8_t* pFrom, uint8_t* pTo)
{
    pTo[0] = pFrom[0];
    pTo[1] = pFrom[1];
    pTo[2] = pFrom[2];
}

// nCount target pixels in a row from source pixels nStep bytes apart, starting at pFrom; every
// source pixel must have a fourth byte after it in its row. The last pixel is moved three bytes
// wide, so nothing beyond the run is written.
inline void MoveRun(const uint8_t* pFrom, std::ptrdiff_t nStep, uint8_t* pTo, int nCount)
{
    for (int i = 0; i + 1 < nCount; ++i, pFrom += nStep, pTo += 3)
        MovePixelWide(pFrom, pTo);
    MovePixel(pFrom, pTo);
}

// Rows stay rows: each target row is a source row, possibly upside down and reversed.
void TurnKeepingSides(const CBgrPlane& source, bool bUpsideDown, bool bReversed, const CBgrPlane& target)
{
    const std::size_t nRowBytes = static_cast<std::size_t>(source.nWidth) * 3;
    for (int y = 0; y < target.nHeight; ++y) {
        const uint8_t* pRow = source.pData + static_cast<std::ptrdiff_t>(bUpsideDown ? source.nHeight - 1 - y : y) * source.nStride;
        uint8_t* pTo = target.pData + static_cast<std::ptrdiff_t>(y) * target.nStride;
        if (!bReversed) {
            std::memcpy(pTo, pRow, nRowBytes);
            continue;
        }
        // The first target pixel is the source row's last: read three bytes wide only.
        MovePixel(pRow + 3 * (source.nWidth - 1), pTo);
        if (source.nWidth > 1)
            MoveRun(pRow + 3 * (source.nWidth - 2), -3, pTo + 3, source.nWidth - 1);
    }
}

// The next tile's source and target lines are asked for while this one is turned: walking
// down a column, each row is another page, which the processor does not fetch ahead by itself.
// Inlined by force: as a function of its own it has no visible effect, and the compiler drops
// every call to it.
[[gnu::always_inline]] inline void PrefetchTile(const CBgrPlane& source, int nRow0, int nRowEnd, int nCol0, bool bColumnsFromRight, int nTargetX0,
                  const CBgrPlane& target)
{
    constexpr int kLine = 64;
    const int nColEnd = std::min(nCol0 + kTile, source.nWidth);
    const int nBytes = 3 * (nColEnd - nCol0);
    for (int y = nRow0; y < nRowEnd; ++y) {
        const uint8_t* pRow = source.pData + static_cast<std::ptrdiff_t>(y) * source.nStride + 3 * nCol0;
        for (int nByte = 0; nByte < nBytes; nByte += kLine)
            __builtin_prefetch(pRow + nByte);
    }
    const int nTargetBytes = 3 * (nRowEnd - nRow0);
    for (int x = nCol0; x < nColEnd; ++x) {
        const int nTargetY = bColumnsFromRight ? source.nWidth - 1 - x : x;
        uint8_t* pRow = target.pData + static_cast<std::ptrdiff_t>(nTargetY) * target.nStride + 3 * nTargetX0;
        for (int nByte = 0; nByte < nTargetBytes; nByte += kLine)
            __builtin_prefetch(pRow + nByte, 1);
    }
}

// Rows become columns: target row ty is source column ty (or its mirror), and its pixels are
// the source rows in order (or from the bottom).
void TurnSwappingSides(const CBgrPlane& source, bool bColumnsFromRight, bool bRowsFromBottom, const CBgrPlane& target)
{
    const std::ptrdiff_t nStride = source.nStride;
    for (int nRow0 = 0; nRow0 < source.nHeight; nRow0 += kTile) {
        const int nRowEnd = std::min(nRow0 + kTile, source.nHeight);
        // The target pixels these source rows become, ascending so that the wide moves overlap
        // forwards.
        const int nTargetX0 = bRowsFromBottom ? source.nHeight - nRowEnd : nRow0;
        const int nFirstSourceRow = bRowsFromBottom ? nRowEnd - 1 : nRow0;
        const std::ptrdiff_t nStep = bRowsFromBottom ? -nStride : nStride;
        for (int nCol0 = 0; nCol0 < source.nWidth; nCol0 += kTile) {
            const int nColEnd = std::min(nCol0 + kTile, source.nWidth);
            PrefetchTile(source, nRow0, nRowEnd, nColEnd, bColumnsFromRight, nTargetX0, target);
            for (int x = nCol0; x < nColEnd; ++x) {
                const int nTargetY = bColumnsFromRight ? source.nWidth - 1 - x : x;
                const uint8_t* pFrom = source.pData + nFirstSourceRow * nStride + 3 * x;
                uint8_t* pTo = target.pData + static_cast<std::ptrdiff_t>(nTargetY) * target.nStride + 3 * nTargetX0;
                const int nCount = nRowEnd - nRow0;
                if (x + 1 < source.nWidth)
                    MoveRun(pFrom, nStep, pTo, nCount);
                else    // the row's last pixel has no fourth byte to read
                    for (int i = 0; i < nCount; ++i, pFrom += nStep, pTo += 3)
                        MovePixel(pFrom, pTo);
            }
        }
    }
}

} // namespace

bool MethodSwapsSides(GstVideoOrientationMethod method)
{
    switch (method) {
    case GST_VIDEO_ORIENTATION_90R:
    case GST_VIDEO_ORIENTATION_90L:
    case GST_VIDEO_ORIENTATION_UL_LR:
    case GST_VIDEO_ORIENTATION_UR_LL:
        return true;
    default:
        return false;
    }
}

void TurnBgrPicture(const CBgrPlane& source, GstVideoOrientationMethod method, const CBgrPlane& target)
{
    switch (method) {
    // Clockwise: the target's row y is source column y read from the bottom up.
    case GST_VIDEO_ORIENTATION_90R:
        TurnSwappingSides(source, false, true, target);
        break;
    case GST_VIDEO_ORIENTATION_90L:
        TurnSwappingSides(source, true, false, target);
        break;
    case GST_VIDEO_ORIENTATION_UL_LR:
        TurnSwappingSides(source, false, false, target);
        break;
    case GST_VIDEO_ORIENTATION_UR_LL:
        TurnSwappingSides(source, true, true, target);
        break;
    case GST_VIDEO_ORIENTATION_180:
        TurnKeepingSides(source, true, true, target);
        break;
    case GST_VIDEO_ORIENTATION_HORIZ:
        TurnKeepingSides(source, false, true, target);
        break;
    case GST_VIDEO_ORIENTATION_VERT:
        TurnKeepingSides(source, true, false, target);
        break;
    default:
        TurnKeepingSides(source, false, false, target);
        break;
    }
}
