#pragma once

#include <QImage>

// Measures of a painted picture (Format_RGB32) for the tests of what the user sees.

struct CPictureShares
{
    double dBlack = 0.0;     // pure black pixels
    double dWhite = 0.0;     // pure white pixels
    double dNeutral = 0.0;   // pixels whose three channels are equal (black, white, grey)
    double dWarm = 0.0;      // pixels clearly redder than blue (the page's paper, the desk)
    double dDesk = 0.0;      // dark warm pixels: the desk beside the page
};

CPictureShares MeasureShares(const QImage& picture);

// True for a black-and-white picture as the threshold stage paints it: every pixel neutral,
// nearly all of them pure black or pure white (the zoom that follows the threshold blends
// the edges between them), with both present.
bool IsBlackAndWhite(const QImage& picture);
// True when the picture shows the page in colour.
bool IsColour(const QImage& picture);

// Share of the pixels at which inverted is the negative of picture (same size).
double NegativeAgreement(const QImage& picture, const QImage& inverted);

// Mean absolute difference per channel (0-255) of the two pictures, both reduced to a
// common small size first, so that different scalings of one frame compare as equal.
double MeanDifference(const QImage& a, const QImage& b);

// The camera's red reading line: the row, as a share of the height (0 top, 1 bottom), in
// which the most pixels are strongly red; -1 when no row has a run of them.
double ReadingLinePosition(const QImage& picture);
