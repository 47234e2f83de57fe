#pragma once

#include <QRgb>

class QPainter;
class QRect;

// A reading line across the picture and a reading strip that dims what lies above and below a
// band, drawn over the shown picture when it is painted: neither costs a frame, and neither is
// in snapshots or recordings. Positions are shares of the picture's height.
struct CReadingGuide
{
    static constexpr double kStep = 0.05;          // a move, and a change of the strip's height
    static constexpr double kSmallestStrip = 0.05;
    static constexpr double kLargestStrip = 0.8;

    bool bLine = false;
    bool bStrip = false;
    double dPosition = 0.5;       // the line, and the middle of the strip
    double dStripHeight = 0.2;
    // The line's colour and its edges': the colour pair's print and paper, so that it shows on
    // either, inverted too.
    QRgb colour = 0xFF000000u;
    QRgb edge = 0xFFFFFFFFu;

    // Moved by dShare of the picture's height, never off the picture.
    CReadingGuide MovedBy(double dShare) const;
    // The strip dShare higher (or lower, when negative), within its bounds.
    CReadingGuide StripResizedBy(double dShare) const;

    bool operator==(const CReadingGuide&) const = default;
};

// Draws guide over the picture in area.
void PaintReadingGuide(QPainter& painter, const QRect& area, const CReadingGuide& guide);
