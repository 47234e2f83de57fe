#include "TextLines.h"

#include "LeptonicaImage.h"

#include <leptonica/allheaders.h>

#include <algorithm>
#include <vector>

namespace
{
// Dark enough on a normalised page to be print.
constexpr int kPrintLevel = 128;
// Below this the skew search's confidence (its peak over the background) is a guess.
constexpr float kLeastSkewConfidence = 2.0f;
// Marks of print, in pixels: smaller ones are noise, larger ones rules, pictures or headlines.
constexpr int kSmallestMark = 6;
constexpr int kNarrowestMark = 3;
constexpr int kLargestMark = 80;
}

CTextLines CTextLines::Measure(const QImage& normalisedGrey)
{
    CTextLines lines;
    const CLeptonicaImage page(normalisedGrey);
    if (page.IsNull())
        return lines;
    const CLeptonicaImage print(pixThresholdToBinary(page.Get(), kPrintLevel));
    if (print.IsNull())
        return lines;

    float fAngle = 0.0f, fConfidence = 0.0f;
    if (pixFindSkew(print.Get(), &fAngle, &fConfidence) == 0 && fConfidence >= kLeastSkewConfidence)
        lines.dSkewDegrees = fAngle;

    Boxa* pMarks = pixConnCompBB(print.Get(), 8);
    std::vector<int> heights;
    for (int i = 0; pMarks && i < boxaGetCount(pMarks); ++i) {
        l_int32 x = 0, y = 0, nWidth = 0, nHeight = 0;
        boxaGetBoxGeometry(pMarks, i, &x, &y, &nWidth, &nHeight);
        if (nHeight >= kSmallestMark && nHeight <= kLargestMark && nWidth >= kNarrowestMark && nWidth <= kLargestMark)
            heights.push_back(nHeight);
    }
    boxaDestroy(&pMarks);
    if (!heights.empty()) {
        const auto middle = heights.begin() + heights.size() / 2;
        std::nth_element(heights.begin(), middle, heights.end());
        lines.nLetterHeight = *middle;
    }
    return lines;
}
