#include "PageOutline.h"

#include <QLineF>

#include <algorithm>
#include <array>
#include <vector>

namespace
{
// The page is looked for in a picture this many times smaller than the frame: its edges need
// no more, and the search is quicker.
constexpr int kReduction = 4;
// The bright part is worn away by this many pixels (of the smaller picture) before the page is
// told apart from the rest: what a shadow's fringe or a glint joins to the page is thinner.
constexpr int kWear = 2;
// The page is cut this far (frame pixels) inside its edges, so that no sliver of the desk or
// of the page's shadow is read as a letter.
constexpr double kInset = 6.0;

// The grey level that best splits the picture in two (the page and the rest), by Otsu's method.
int SplittingLevel(const QImage& grey)
{
    std::array<int64_t, 256> histogram{};
    for (int y = 0; y < grey.height(); ++y) {
        const uchar* pRow = grey.constScanLine(y);
        for (int x = 0; x < grey.width(); ++x)
            ++histogram[pRow[x]];
    }
    int64_t nTotal = 0;
    double dSum = 0;
    for (int i = 0; i < 256; ++i) {
        nTotal += histogram[i];
        dSum += static_cast<double>(i) * histogram[i];
    }
    int64_t nBelow = 0;
    double dSumBelow = 0, dBest = -1;
    int nLevel = 128;
    for (int i = 0; i < 256; ++i) {
        nBelow += histogram[i];
        dSumBelow += static_cast<double>(i) * histogram[i];
        const int64_t nAbove = nTotal - nBelow;
        if (nBelow == 0 || nAbove == 0)
            continue;
        const double dMeanBelow = dSumBelow / nBelow, dMeanAbove = (dSum - dSumBelow) / nAbove;
        const double dBetween = static_cast<double>(nBelow) * nAbove * (dMeanBelow - dMeanAbove) * (dMeanBelow - dMeanAbove);
        if (dBetween > dBest) {
            dBest = dBetween;
            nLevel = i;
        }
    }
    return nLevel;
}
}

CPageOutline::CPageOutline(QPolygonF corners, bool bCut)
    : m_corners(std::move(corners))
    , m_bCut(bCut)
{
}

std::optional<CPageOutline> CPageOutline::Find(const QImage& grey)
{
    if (grey.width() < 8 * kReduction || grey.height() < 8 * kReduction)
        return std::nullopt;
    const QImage small = grey.scaled(grey.width() / kReduction, grey.height() / kReduction, Qt::IgnoreAspectRatio,
                                     Qt::SmoothTransformation);
    const int nWidth = small.width(), nHeight = small.height();
    const int nLevel = SplittingLevel(small);
    // Bright where every pixel within kWear is bright.
    std::vector<uint8_t> across(static_cast<size_t>(nWidth) * nHeight, 0), bright(across.size(), 0);
    for (int y = 0; y < nHeight; ++y) {
        const uchar* pRow = small.constScanLine(y);
        for (int x = kWear; x < nWidth - kWear; ++x)
            across[static_cast<size_t>(y) * nWidth + x] =
                std::all_of(pRow + x - kWear, pRow + x + kWear + 1, [nLevel](uchar c) { return c > nLevel; });
    }
    for (int y = kWear; y < nHeight - kWear; ++y) {
        for (int x = 0; x < nWidth; ++x) {
            bool bAll = true;
            for (int dy = -kWear; dy <= kWear && bAll; ++dy)
                bAll = across[static_cast<size_t>(y + dy) * nWidth + x] != 0;
            bright[static_cast<size_t>(y) * nWidth + x] = bAll ? 1 : 0;
        }
    }
    const auto isBright = [&](int x, int y) { return bright[static_cast<size_t>(y) * nWidth + x] != 0; };

    // The largest bright region, four-connected.
    std::vector<int> regions(static_cast<size_t>(nWidth) * nHeight, 0);
    std::vector<int> pending;
    int nRegion = 0, nLargest = 0, nLargestSize = 0;
    for (int nStart = 0; nStart < nWidth * nHeight; ++nStart) {
        if (regions[nStart] != 0 || !isBright(nStart % nWidth, nStart / nWidth))
            continue;
        ++nRegion;
        int nSize = 0;
        regions[nStart] = nRegion;
        pending.push_back(nStart);
        while (!pending.empty()) {
            const int n = pending.back();
            pending.pop_back();
            ++nSize;
            const int x = n % nWidth, y = n / nWidth;
            const std::array<std::array<int, 2>, 4> neighbours{{{x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}}};
            for (const auto& [nx, ny] : neighbours) {
                if (nx < 0 || ny < 0 || nx >= nWidth || ny >= nHeight)
                    continue;
                const int m = ny * nWidth + nx;
                if (regions[m] == 0 && isBright(nx, ny)) {
                    regions[m] = nRegion;
                    pending.push_back(m);
                }
            }
        }
        if (nSize > nLargestSize) {
            nLargestSize = nSize;
            nLargest = nRegion;
        }
    }
    if (nLargestSize < nWidth * nHeight / 10)
        return std::nullopt;

    // Its corners: the points farthest toward each corner of the frame, moved out again by what
    // was worn away. A region worn from the frame's edge is cut by it.
    const std::array<QPointF, 4> outward{QPointF(-kWear, -kWear), QPointF(kWear, -kWear), QPointF(kWear, kWear),
                                         QPointF(-kWear, kWear)};
    std::array<double, 4> reach{-1e9, -1e9, -1e9, -1e9};
    std::array<QPointF, 4> corners;
    bool bCut = false;
    for (int y = 0; y < nHeight; ++y) {
        for (int x = 0; x < nWidth; ++x) {
            if (regions[static_cast<size_t>(y) * nWidth + x] != nLargest)
                continue;
            bCut = bCut || x <= kWear || y <= kWear || x >= nWidth - 1 - kWear || y >= nHeight - 1 - kWear;
            const std::array<double, 4> toward{-x - y + 0.0, x - y + 0.0, x + y + 0.0, -x + y + 0.0};
            for (int c = 0; c < 4; ++c) {
                if (toward[c] > reach[c]) {
                    reach[c] = toward[c];
                    corners[c] = (QPointF(x + 0.5, y + 0.5) + outward[c]) * kReduction;
                }
            }
        }
    }
    return CPageOutline(QPolygonF({corners[0], corners[1], corners[2], corners[3]}), bCut);
}

QTransform CPageOutline::ToPage(QSize& size) const
{
    const QPolygonF& c = m_corners;
    QTransform toPage;
    if (m_bCut) {
        // Only what the frame shows of it: its rectangle, without the perspective of a shape
        // whose true corners are out of sight.
        const QRectF rcPage = c.boundingRect().adjusted(kInset, kInset, -kInset, -kInset);
        size = rcPage.size().toSize();
        toPage.translate(-rcPage.left(), -rcPage.top());
        return toPage;
    }
    const double dWidth = (QLineF(c[0], c[1]).length() + QLineF(c[3], c[2]).length()) / 2;
    const double dHeight = (QLineF(c[0], c[3]).length() + QLineF(c[1], c[2]).length()) / 2;
    const QPolygonF upright({QPointF(-kInset, -kInset), QPointF(dWidth - kInset, -kInset),
                             QPointF(dWidth - kInset, dHeight - kInset), QPointF(-kInset, dHeight - kInset)});
    if (!QTransform::quadToQuad(c, upright, toPage))
        return CPageOutline(m_corners, true).ToPage(size);
    size = QSize(qRound(dWidth - 2 * kInset), qRound(dHeight - 2 * kInset));
    return toPage;
}
