#pragma once

#include <QImage>

// How the print on a page lies, measured from the print itself (never from the page's edges,
// which a slanted view makes converge): the turn that levels its lines and the height of its
// small letters.
struct CTextLines
{
    double dSkewDegrees = 0.0; // the lines rise to the right by this much; 0 when unsure
    int nLetterHeight = 0;     // the median height of the print's marks (about the x-height); 0 without print

    // From a page with white paper and dark print (see CPageLight::Normalised).
    static CTextLines Measure(const QImage& normalisedGrey);
};
