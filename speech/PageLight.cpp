#include "PageLight.h"

#include "LeptonicaImage.h"

#include <leptonica/allheaders.h>

#include <algorithm>

namespace
{
// Strokes are looked for at half the frame's size, in a window wider than a stroke and
// narrower than a letter's bowl.
constexpr int kStrokeWindow = 5;
// Strokes of print stand this many grey levels off their surroundings; the grain of a desk, a
// board's seam or the paper's texture stay below it.
constexpr int kStrokeContrast = 80;
// Light strokes must outnumber dark ones this many times for the print to count as inverted.
constexpr int kInvertedMajority = 2;

int64_t StrokePixels(const CLeptonicaImage& picture, int nType)
{
    const CLeptonicaImage strokes(pixTophat(picture.Get(), kStrokeWindow, kStrokeWindow, nType));
    if (strokes.IsNull())
        return 0;
    int64_t nPixels = 0;
    const l_uint32* pData = pixGetData(strokes.Get());
    const int nWordsPerLine = pixGetWpl(strokes.Get());
    for (int y = 0; y < static_cast<int>(pixGetHeight(strokes.Get())); ++y) {
        const l_uint32* pLine = pData + static_cast<size_t>(y) * nWordsPerLine;
        for (int x = 0; x < static_cast<int>(pixGetWidth(strokes.Get())); ++x)
            nPixels += GET_DATA_BYTE(pLine, x) > kStrokeContrast ? 1 : 0;
    }
    return nPixels;
}
}

bool CPageLight::IsInverted(const QImage& grey)
{
    if (grey.width() < 4 || grey.height() < 4)
        return false;
    const CLeptonicaImage half(
        grey.scaled(grey.width() / 2, grey.height() / 2, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    const int64_t nLight = StrokePixels(half, L_TOPHAT_WHITE);
    const int64_t nDark = StrokePixels(half, L_TOPHAT_BLACK);
    return nLight > kInvertedMajority * nDark;
}

QImage CPageLight::Normalised(const QImage& grey, int nTile)
{
    const CLeptonicaImage page(grey);
    if (page.IsNull())
        return grey;
    // The paper's own brightness, measured in small tiles between the strokes, brought to white.
    const CLeptonicaImage even(pixBackgroundNormFlex(page.Get(), 7, 7, 1, 1, 10));
    const CLeptonicaImage& flat = even.IsNull() ? page : even;
    // Then the darkest print of each region to black: faint print as dark as bold.
    constexpr int kLeastDifference = 40;
    const int nSide = std::max(5, nTile);
    const CLeptonicaImage stretched(pixContrastNorm(nullptr, flat.Get(), nSide, nSide, kLeastDifference, 2, 2));
    return stretched.IsNull() ? flat.ToGrey() : stretched.ToGrey();
}
