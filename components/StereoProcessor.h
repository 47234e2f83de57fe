#pragma once

#include "StereoSettings.h"

#include <cstdint>
#include <vector>

// Turns a side-by-side stereo frame (left eye in the left half, right eye in the right half,
// BGR rows top-down) into the camera's output, one eye's size: half the input width (rounded
// down; an odd last column is dropped), full height.
//   - processing off, or a mode other than polarised and anaglyph: the left eye as it is;
//   - polarised: even lines from the left eye, odd lines from the right eye;
//   - anaglyph: the left eye in the first colour's channels, the right eye in the second's.
// Swapping exchanges the halves before anything else. The offsets move the right eye right
// (offset x) and up (offset y); where it no longer covers the picture it is black.
class CStereoProcessor
{
public:
    // Sets up for side-by-side frames of nInputWidth x nHeight.
    void Prepare(int nInputWidth, int nHeight);

    // One frame; the output is one eye's size. Strides are in bytes.
    void Process(const CStereoSettings& settings, const std::uint8_t* pInput, int nInputStride,
                 std::uint8_t* pOutput, int nOutputStride);

private:
    // The columns of the output that the moved right eye covers: [m_nFirst, m_nEnd), taken from
    // the right eye from column m_nFirst - nOffsetX on.
    struct CCover
    {
        int nFirst;
        int nEnd;
        int nSourceFirst;
    };
    CCover CoverOf(int nOffsetX) const;

    // The right eye's row shown on output row y, null where the moved eye leaves it black.
    const std::uint8_t* RightRow(const std::uint8_t* pRight, int nInputStride, int y, int nOffsetY) const;

    void SelectColour(int nColour);

    void Plain(const std::uint8_t* pLeft, int nInputStride, std::uint8_t* pOutput, int nOutputStride) const;
    void Polarised(const CStereoSettings& settings, const std::uint8_t* pLeft, const std::uint8_t* pRight,
                   int nInputStride, std::uint8_t* pOutput, int nOutputStride) const;
    void Anaglyph(const CStereoSettings& settings, const std::uint8_t* pLeft, const std::uint8_t* pRight,
                  int nInputStride, std::uint8_t* pOutput, int nOutputStride) const;

    int m_nEyeWidth = 0;
    int m_nHeight = 0;
    // Per byte of an output row: 0xFF where the channel comes from that eye, for the colour
    // pair m_nMaskColour. Rebuilt only when the pair or the size changes.
    int m_nMaskColour = -1;
    std::vector<std::uint8_t> m_leftMask;
    std::vector<std::uint8_t> m_rightMask;
};
