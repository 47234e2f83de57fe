/*
 * Turns a side-by-side frame of three bytes a pixel into a picture one eye wide. Prepare must run
 * before Process and again when the frame size changes, since the row lengths, row limits and
 * masks depend on it. Process assigns the halves to the eyes and picks the output; Polarised and
 * Anaglyph both use CoverOf for the horizontal shift and RightRow for the vertical one. The output
 * buffer must not overlap the input, as the rows are written with memcpy and through __restrict
 * pointers.
 */
#include "StereoProcessor.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace
{
constexpr int kBytesPerPixel = 3;

// Channel masks of each colour pair in byte order blue, green, red: which channels the left
// eye fills and which the right eye fills.
struct CColourMasks
{
    std::array<std::uint8_t, 3> left;
    std::array<std::uint8_t, 3> right;
};
// The rows follow the values of EStereoColour, because the colour is used as the index. The two
// masks of a pair share no channel, so joining the eyes with OR cannot mix them. Red-green leaves
// blue at zero, and red-blue leaves green at zero.
constexpr std::array<CColourMasks, kStereoColourCount> kColourMasks{{
    {{0x00, 0x00, 0xFF}, {0xFF, 0xFF, 0x00}}, // red-cyan
    {{0x00, 0x00, 0xFF}, {0x00, 0xFF, 0x00}}, // red-green
    {{0x00, 0x00, 0xFF}, {0xFF, 0x00, 0x00}}, // red-blue
    {{0x00, 0xFF, 0x00}, {0xFF, 0x00, 0xFF}}, // green-magenta
    {{0x00, 0xFF, 0xFF}, {0xFF, 0x00, 0x00}}, // yellow-blue
}};

// Plain loops over bytes, so that the compiler vectorises them.
void MaskBytes(std::uint8_t* __restrict pOut, const std::uint8_t* __restrict pLeft,
               const std::uint8_t* __restrict pLeftMask, int nBytes)
{
    for (int i = 0; i < nBytes; ++i)
        pOut[i] = pLeft[i] & pLeftMask[i];
}

void CombineBytes(std::uint8_t* __restrict pOut, const std::uint8_t* __restrict pLeft,
                  const std::uint8_t* __restrict pRight, const std::uint8_t* __restrict pLeftMask,
                  const std::uint8_t* __restrict pRightMask, int nBytes)
{
    // With the red-cyan masks, a left pixel of (10, 20, 30) and a right pixel of (40, 50, 60), in
    // blue, green, red order, give (40, 50, 30).
    for (int i = 0; i < nBytes; ++i)
        pOut[i] = static_cast<std::uint8_t>((pLeft[i] & pLeftMask[i]) | (pRight[i] & pRightMask[i]));
}
}

void CStereoProcessor::Prepare(int nInputWidth, int nHeight)
{
    // An odd width rounds down: 1281 gives eyes of 640 pixels, and the last column goes unused. A
    // negative size counts as zero, which leaves the loops nothing to do.
    const int nEyeWidth = std::max(nInputWidth, 0) / 2;
    // The masks are one eye row long, so a new width makes them stale. No colour equals -1, so the
    // next SelectColour rebuilds them; a new height alone does not matter.
    if (nEyeWidth != m_nEyeWidth)
        m_nMaskColour = -1;
    m_nEyeWidth = nEyeWidth;
    m_nHeight = std::max(nHeight, 0);
}

CStereoProcessor::CCover CStereoProcessor::CoverOf(int nOffsetX) const
{
    CCover cover;
    // Finds the output columns the shifted right eye covers and the source column shown at the
    // first of them. At width 640, an offset of 10 covers 10 to 640 from source column 0, and -10
    // covers 0 to 630 from source column 10. An offset of 700 gives 640 to 640, which is empty.
    cover.nFirst = std::clamp(nOffsetX, 0, m_nEyeWidth);
    cover.nEnd = std::clamp(m_nEyeWidth + nOffsetX, 0, m_nEyeWidth);
    if (cover.nEnd < cover.nFirst)
        cover.nEnd = cover.nFirst;
    cover.nSourceFirst = cover.nFirst - nOffsetX;
    return cover;
}

const std::uint8_t* CStereoProcessor::RightRow(const std::uint8_t* pRight, int nInputStride, int y,
                                               int nOffsetY) const
{
    // Moving the eye up by n shows its row y + n on row y.
    const long nRow = static_cast<long>(y) + nOffsetY;
    // At height 480 and offset 5, row 474 shows source row 479, while row 475 would need row 480
    // and gets null. Callers must handle null as a row without a right eye.
    if (nRow < 0 || nRow >= m_nHeight)
        return nullptr;
    return pRight + nRow * nInputStride;
}

void CStereoProcessor::SelectColour(int nColour)
{
    // The masks are kept between frames and rebuilt when the colour or, through Prepare, the width
    // has changed.
    if (nColour == m_nMaskColour)
        return;
    // The index is not checked here; Process makes sure of the range before calling.
    const CColourMasks& masks = kColourMasks[static_cast<size_t>(nColour)];
    const size_t nBytes = static_cast<size_t>(m_nEyeWidth) * kBytesPerPixel;
    m_leftMask.resize(nBytes);
    m_rightMask.resize(nBytes);
    // The three-byte pattern is repeated over a whole row, so the pixel loops can use one index
    // for picture and mask.
    for (size_t i = 0; i < nBytes; ++i) {
        m_leftMask[i] = masks.left[i % kBytesPerPixel];
        m_rightMask[i] = masks.right[i % kBytesPerPixel];
    }
    m_nMaskColour = nColour;
}

void CStereoProcessor::Process(const CStereoSettings& settings, const std::uint8_t* pInput, int nInputStride,
                               std::uint8_t* pOutput, int nOutputStride)
{
    const size_t nEyeBytes = static_cast<size_t>(m_nEyeWidth) * kBytesPerPixel;
    // The right half begins one eye row into each line, 640 * 3 = 1920 bytes for an eye of 640
    // pixels, and both halves share the input stride. Swapping exchanges just the pointers, so the
    // offsets and the second colour then apply to the other half.
    const std::uint8_t* pLeft = settings.bSwapEyes ? pInput + nEyeBytes : pInput;
    const std::uint8_t* pRight = settings.bSwapEyes ? pInput : pInput + nEyeBytes;

    // Whatever fits neither stereo mode ends in Plain: processing off, another mode, or a colour
    // outside the table.
    if (settings.bEnable && settings.nMode == kStereoModePolarised)
        Polarised(settings, pLeft, pRight, nInputStride, pOutput, nOutputStride);
    else if (settings.bEnable && settings.nMode == kStereoModeAnaglyph && settings.nColour >= 0 &&
             settings.nColour < kStereoColourCount) {
        // Must come before Anaglyph, which reads the masks but cannot build them.
        SelectColour(settings.nColour);
        Anaglyph(settings, pLeft, pRight, nInputStride, pOutput, nOutputStride);
    } else
        Plain(pLeft, nInputStride, pOutput, nOutputStride);
}

void CStereoProcessor::Plain(const std::uint8_t* pLeft, int nInputStride, std::uint8_t* pOutput,
                             int nOutputStride) const
{
    const size_t nEyeBytes = static_cast<size_t>(m_nEyeWidth) * kBytesPerPixel;
    // Copied row by row because either stride may be longer than the picture row; padding in the
    // output is not written.
    for (int y = 0; y < m_nHeight; ++y)
        std::memcpy(pOutput + static_cast<long>(y) * nOutputStride, pLeft + static_cast<long>(y) * nInputStride,
                    nEyeBytes);
}

void CStereoProcessor::Polarised(const CStereoSettings& settings, const std::uint8_t* pLeft,
                                 const std::uint8_t* pRight, int nInputStride, std::uint8_t* pOutput,
                                 int nOutputStride) const
{
    const size_t nEyeBytes = static_cast<size_t>(m_nEyeWidth) * kBytesPerPixel;
    const CCover cover = CoverOf(settings.nOffsetX);
    for (int y = 0; y < m_nHeight; ++y) {
        std::uint8_t* pOut = pOutput + static_cast<long>(y) * nOutputStride;
        if (y % 2 == 0) {
            std::memcpy(pOut, pLeft + static_cast<long>(y) * nInputStride, nEyeBytes);
            continue;
        }
        const std::uint8_t* pRow = RightRow(pRight, nInputStride, y, settings.nOffsetY);
        // The vertical shift has moved past the right eye's picture, so the line turns black.
        if (pRow == nullptr) {
            std::memset(pOut, 0, nEyeBytes);
            continue;
        }
        // Black, picture and black together fill the row exactly, so nothing of an earlier frame
        // remains. At width 640 the parts are 30, 1890 and 0 bytes for an offset of 10, and 0,
        // 1890 and 30 for -10.
        std::memset(pOut, 0, static_cast<size_t>(cover.nFirst) * kBytesPerPixel);
        std::memcpy(pOut + cover.nFirst * kBytesPerPixel, pRow + cover.nSourceFirst * kBytesPerPixel,
                    static_cast<size_t>(cover.nEnd - cover.nFirst) * kBytesPerPixel);
        std::memset(pOut + cover.nEnd * kBytesPerPixel, 0,
                    static_cast<size_t>(m_nEyeWidth - cover.nEnd) * kBytesPerPixel);
    }
}

void CStereoProcessor::Anaglyph(const CStereoSettings& settings, const std::uint8_t* pLeft,
                                const std::uint8_t* pRight, int nInputStride, std::uint8_t* pOutput,
                                int nOutputStride) const
{
    const int nEyeBytes = m_nEyeWidth * kBytesPerPixel;
    const CCover cover = CoverOf(settings.nOffsetX);
    // Bounds in bytes are multiples of three, so pictures and masks stay on the same channel when
    // both are advanced by them.
    const int nFirst = cover.nFirst * kBytesPerPixel;
    const int nEnd = cover.nEnd * kBytesPerPixel;
    const std::uint8_t* pLeftMask = m_leftMask.data();
    const std::uint8_t* pRightMask = m_rightMask.data();
    for (int y = 0; y < m_nHeight; ++y) {
        std::uint8_t* pOut = pOutput + static_cast<long>(y) * nOutputStride;
        const std::uint8_t* pLeftRow = pLeft + static_cast<long>(y) * nInputStride;
        const std::uint8_t* pRightRow = RightRow(pRight, nInputStride, y, settings.nOffsetY);
        // Unlike Polarised, the line is not blacked out: the left eye has its own channels here
        // and stays visible.
        if (pRightRow == nullptr) {
            MaskBytes(pOut, pLeftRow, pLeftMask, nEyeBytes);
            continue;
        }
        // Left of the covered columns the left eye stands alone, then both are joined, then the
        // left eye stands alone again. For an offset of -10 at width 640 that is 0, 1890 and 30
        // bytes, with the right eye read from byte 30 of its row.
        MaskBytes(pOut, pLeftRow, pLeftMask, nFirst);
        CombineBytes(pOut + nFirst, pLeftRow + nFirst, pRightRow + cover.nSourceFirst * kBytesPerPixel,
                     pLeftMask + nFirst, pRightMask + nFirst, nEnd - nFirst);
        MaskBytes(pOut + nEnd, pLeftRow + nEnd, pLeftMask + nEnd, nEyeBytes - nEnd);
    }
}
