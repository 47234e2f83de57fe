#include "PageLight.h"

#include "LeptonicaImage.h"

#include <leptonica/allheaders.h>

#include <algorithm>
#include <vector>

namespace
{
// Print is told in tiles of this many pixels, a few letters wide.
constexpr int kTile = 24;
// A tile whose darkest and brightest pixels differ by this many grey levels holds print; the
// grain of a desk, a board's seam or the paper's texture stay below it.
constexpr int kPrintContrast = 40;
}

bool CPageLight::IsInverted(const QImage& grey)
{
    // Print covers less of a tile than its paper does: the tile's median lies on the paper's
    // side of the middle between its darkest and brightest pixels.
    int nDarkPaper = 0, nLightPaper = 0;
    std::vector<uchar> values;
    values.reserve(kTile * kTile);
    for (int nTop = 0; nTop + kTile <= grey.height(); nTop += kTile) {
        for (int nLeft = 0; nLeft + kTile <= grey.width(); nLeft += kTile) {
            values.clear();
            for (int y = nTop; y < nTop + kTile; ++y) {
                const uchar* pRow = grey.constScanLine(y);
                values.insert(values.end(), pRow + nLeft, pRow + nLeft + kTile);
            }
            const auto [pMin, pMax] = std::minmax_element(values.begin(), values.end());
            const int nMin = *pMin, nMax = *pMax;
            if (nMax - nMin < kPrintContrast)
                continue;
            const auto middle = values.begin() + values.size() / 2;
            std::nth_element(values.begin(), middle, values.end());
            (2 * *middle < nMin + nMax ? nDarkPaper : nLightPaper) += 1;
        }
    }
    return nDarkPaper > nLightPaper;
}

QImage CPageLight::Normalised(const QImage& grey, int nTile)
{
    const CLeptonicaImage page(grey);
    if (page.IsNull())
        return grey;
    // The paper's own brightness, measured in small tiles between the strokes, brought to one
    // level (the image library's 200).
    const CLeptonicaImage even(pixBackgroundNormFlex(page.Get(), 7, 7, 1, 1, 10));
    const CLeptonicaImage& flat = even.IsNull() ? page : even;
    // Then where print stands clearly off its paper, the print to black and the paper to white.
    constexpr int kLeastDifference = 70;
    const int nSide = std::max(5, nTile);
    const CLeptonicaImage stretched(pixContrastNorm(nullptr, flat.Get(), nSide, nSide, kLeastDifference, 2, 2));
    return stretched.IsNull() ? flat.ToGrey() : stretched.ToGrey();
}
