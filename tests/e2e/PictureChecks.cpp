/*
 * Reduces pictures to numbers that a test can hold against a threshold, by walking their rows
 * pixel by pixel. MeasureShares does the counting behind both yes-or-no checks, which differ only
 * in the limits they set. MeasureShares and NegativeAgreement read the rows in place as 32-bit
 * pixels, so their input must already be in such a format; MeanDifference and ReadingLinePosition
 * convert theirs first. No state is kept between calls.
 */
#include "PictureChecks.h"

#include <cstdlib>

namespace {

// Channel values this close to 0 or 255 count as pure black or white.
constexpr int kPureMargin = 8;
// A pixel of the page in colour is this much redder than blue at least.
constexpr int kWarmMargin = 10;
// Pixels of the desk beside the page are no brighter than this.
constexpr int kDeskBrightest = 100;
// Values of the negative this far from 255 minus the original still agree with it.
constexpr int kNegativeMargin = 32;
constexpr QSize kComparedSize(128, 72);

// Red must lead both other channels, not just be bright: (200, 120, 120) passes, while white and a
// warm (200, 170, 140) fail.
bool IsStrongRed(QRgb pixel)
{
    return qRed(pixel) >= 140 && qRed(pixel) - qGreen(pixel) >= 60 && qRed(pixel) - qBlue(pixel) >= 60;
}

} // namespace

CPictureShares MeasureShares(const QImage& picture)
{
    CPictureShares shares;
    const double dPixels = static_cast<double>(picture.width()) * picture.height();
    // An empty picture gives all-zero shares instead of dividing by zero, so both checks below
    // reject it.
    if (dPixels == 0)
        return shares;
    long long nBlack = 0, nWhite = 0, nNeutral = 0, nWarm = 0, nDesk = 0;
    for (int y = 0; y < picture.height(); ++y) {
        const auto* pRow = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        for (int x = 0; x < picture.width(); ++x) {
            const int r = qRed(pRow[x]), g = qGreen(pRow[x]), b = qBlue(pRow[x]);
            if (r == g && g == b) {
                ++nNeutral;
                nBlack += r <= kPureMargin;
                nWhite += r >= 255 - kPureMargin;
            }
            nWarm += r - b >= kWarmMargin;
            // Desk pixels are a subset of the warm ones: (90, 75, 60) counts as both, (220, 210,
            // 190) as warm only.
            nDesk += r - b >= kWarmMargin && r <= kDeskBrightest;
        }
    }
    shares.dBlack = static_cast<double>(nBlack) / dPixels;
    shares.dWhite = static_cast<double>(nWhite) / dPixels;
    shares.dNeutral = static_cast<double>(nNeutral) / dPixels;
    shares.dWarm = static_cast<double>(nWarm) / dPixels;
    shares.dDesk = static_cast<double>(nDesk) / dPixels;
    return shares;
}

bool IsBlackAndWhite(const QImage& picture)
{
    const CPictureShares shares = MeasureShares(picture);
    // The exact comparison holds because equal counts divide to exactly 1.0; a single tinted pixel
    // fails the check. Up to a tenth may be mid-grey.
    return shares.dNeutral == 1.0 && shares.dBlack + shares.dWhite >= 0.9 && shares.dBlack >= 0.01
        && shares.dWhite >= 0.01;
}

bool IsColour(const QImage& picture)
{
    const CPictureShares shares = MeasureShares(picture);
    return shares.dWarm >= 0.5 && shares.dNeutral < 0.5;
}

double NegativeAgreement(const QImage& picture, const QImage& inverted)
{
    if (picture.size() != inverted.size() || picture.isNull())
        return 0.0;
    // Green alone is compared: an original of 250 expects 5, so an inverted value up to 37 agrees.
    long long nAgreeing = 0;
    for (int y = 0; y < picture.height(); ++y) {
        const auto* pRow = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        const auto* pInverted = reinterpret_cast<const QRgb*>(inverted.constScanLine(y));
        for (int x = 0; x < picture.width(); ++x)
            nAgreeing += std::abs(qGreen(pInverted[x]) - (255 - qGreen(pRow[x]))) <= kNegativeMargin;
    }
    return static_cast<double>(nAgreeing) / (static_cast<double>(picture.width()) * picture.height());
}

double MeanDifference(const QImage& a, const QImage& b)
{
    // The aspect ratio is ignored so that both results have the same size and can be compared
    // pixel by pixel.
    const QImage smallA = a.convertToFormat(QImage::Format_RGB32)
                              .scaled(kComparedSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const QImage smallB = b.convertToFormat(QImage::Format_RGB32)
                              .scaled(kComparedSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    long long nSum = 0;
    for (int y = 0; y < kComparedSize.height(); ++y) {
        const auto* pA = reinterpret_cast<const QRgb*>(smallA.constScanLine(y));
        const auto* pB = reinterpret_cast<const QRgb*>(smallB.constScanLine(y));
        for (int x = 0; x < kComparedSize.width(); ++x)
            nSum += std::abs(qRed(pA[x]) - qRed(pB[x])) + std::abs(qGreen(pA[x]) - qGreen(pB[x]))
                + std::abs(qBlue(pA[x]) - qBlue(pB[x]));
    }
    return static_cast<double>(nSum) / (3.0 * kComparedSize.width() * kComparedSize.height());
}

double ReadingLinePosition(const QImage& picture)
{
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
    int nBestRow = -1;
    int nBestCount = rgb.width() / 2;   // a line crosses at least half the picture
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* pRow = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        int nCount = 0;
        for (int x = 0; x < rgb.width(); ++x)
            nCount += IsStrongRed(pRow[x]);
        // Strictly greater, so a row needs more than half its pixels red, and the topmost of equal
        // rows wins.
        if (nCount > nBestCount) {
            nBestCount = nCount;
            nBestRow = y;
        }
    }
    // The half takes the row's middle: row 360 of 720 gives 360.5 / 720, about 0.501.
    return nBestRow < 0 ? -1.0 : (nBestRow + 0.5) / rgb.height();
}
