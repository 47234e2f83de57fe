#include "ReadingGuide.h"

#include <QColor>
#include <QPainter>
#include <QRect>

#include <algorithm>
#include <cmath>

namespace {
// The strip's surroundings keep a fifth of their light: the page stays in view, the band
// stands out.
constexpr int kDimmingAlpha = 204;
}

CReadingGuide CReadingGuide::MovedBy(double dShare) const
{
    CReadingGuide moved = *this;
    moved.dPosition = std::clamp(dPosition + dShare, 0.0, 1.0);
    return moved;
}

CReadingGuide CReadingGuide::StripResizedBy(double dShare) const
{
    CReadingGuide resized = *this;
    resized.dStripHeight = std::clamp(dStripHeight + dShare, kSmallestStrip, kLargestStrip);
    return resized;
}

void PaintReadingGuide(QPainter& painter, const QRect& area, const CReadingGuide& guide)
{
    const double dMiddle = area.top() + guide.dPosition * area.height();
    if (guide.bStrip)
    {
        const double dHalf = guide.dStripHeight * area.height() / 2.0;
        const int nTop = static_cast<int>(std::lround(dMiddle - dHalf));
        const int nBottom = static_cast<int>(std::lround(dMiddle + dHalf));
        const QColor dim(0, 0, 0, kDimmingAlpha);
        if (nTop > area.top())
            painter.fillRect(QRect(area.left(), area.top(), area.width(), nTop - area.top()), dim);
        if (nBottom < area.bottom() + 1)
            painter.fillRect(QRect(area.left(), nBottom, area.width(), area.bottom() + 1 - nBottom), dim);
    }
    if (guide.bLine)
    {
        // Thick enough to find at a glance on any screen: a 200th of the height, 3 pixels at least.
        const int nThickness = std::max(3, area.height() / 200);
        const int nTop = std::clamp(static_cast<int>(std::lround(dMiddle - nThickness / 2.0)), area.top() + 1,
                                    area.bottom() - nThickness);
        painter.fillRect(QRect(area.left(), nTop - 1, area.width(), nThickness + 2), QColor::fromRgb(guide.edge));
        painter.fillRect(QRect(area.left(), nTop, area.width(), nThickness), QColor::fromRgb(guide.colour));
    }
}
