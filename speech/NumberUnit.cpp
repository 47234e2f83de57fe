#include "NumberUnit.h"

#include <algorithm>
#include <vector>

namespace
{
// A space in print is at least this share of a digit's height; letters of one word lie closer.
constexpr double kLeastSpace = 0.4;
// And at least this many times the gap between the number's own symbols.
constexpr double kSpaceOverLetterGap = 2.0;
// A descender reaches at least this share of a digit's height below the digits' line.
constexpr double kLeastDescender = 0.12;

int Median(std::vector<int> values)
{
    if (values.empty())
        return 0;
    const auto middle = values.begin() + values.size() / 2;
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

bool IsLetters(const QVector<CRecognisedSymbol>& symbols, int nFrom)
{
    for (int i = nFrom; i < symbols.size(); ++i) {
        for (const QChar c : symbols[i].strText) {
            if (!c.isLetter())
                return false;
        }
    }
    return true;
}
}

int CNumberUnit::UnitStart(const QVector<CRecognisedSymbol>& symbols, QString& strUnit)
{
    // Where the number's digits end ("16.4", "0.35").
    int nEnd = 0;
    while (nEnd < symbols.size()
           && std::all_of(symbols[nEnd].strText.begin(), symbols[nEnd].strText.end(),
                          [](QChar c) { return c.isDigit() || c == QLatin1Char('.') || c == QLatin1Char(','); }))
        ++nEnd;
    if (nEnd < 2 || !symbols[nEnd - 1].strText.at(0).isDigit())
        return -1;

    std::vector<int> heights, bottoms, gaps;
    for (int i = 0; i < nEnd; ++i) {
        if (symbols[i].strText.at(0).isDigit()) {
            heights.push_back(symbols[i].rcBox.height());
            bottoms.push_back(symbols[i].rcBox.bottom());
        }
        if (i > 0)
            gaps.push_back(symbols[i].rcBox.left() - symbols[i - 1].rcBox.right());
    }
    // A "9" that ends the word may be a "g" after a space: the digits before it are the number.
    int nStart = nEnd;
    bool bDescender = false;
    if (nEnd == symbols.size()) {
        const CRecognisedSymbol& last = symbols.last();
        if (last.strText != QLatin1String("9"))
            return -1;
        nStart = nEnd - 1;
        heights.pop_back();
        bottoms.pop_back();
        gaps.pop_back();
        bDescender = last.rcBox.bottom() - Median(bottoms) >= kLeastDescender * Median(heights);
        if (!bDescender)
            return -1;
    } else if (!IsLetters(symbols, nEnd)) {
        return -1;
    }
    const int nDigitHeight = Median(heights);

    const int nGap = symbols[nStart].rcBox.left() - symbols[nStart - 1].rcBox.right();
    if (nDigitHeight <= 0 || nGap < kLeastSpace * nDigitHeight
        || (!gaps.empty() && nGap < kSpaceOverLetterGap * std::max(1, Median(gaps))))
        return -1;
    strUnit.clear();
    if (bDescender) {
        strUnit = QStringLiteral("g");
    } else {
        for (int i = nStart; i < symbols.size(); ++i)
            strUnit += symbols[i].strText;
    }
    return nStart;
}
