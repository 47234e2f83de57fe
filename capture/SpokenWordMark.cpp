#include "SpokenWordMark.h"

#include <QColor>
#include <QPainter>
#include <QRect>

#include <algorithm>

namespace {

// A share of the frame's length, at a clamped view, as a share of the shown length: the view
// shows 1/factor of the frame about its centre (below 1.0 the whole frame reduced about the middle).
double ShownShare(double dShare, double dFactor, double dCentre)
{
    return (dShare - dCentre) * dFactor + 0.5;
}

} // namespace

QRectF MapFrameShare(const QRectF& box, const CZoomView& view, const QRectF& area)
{
    const CZoomView shown = view.Clamped();
    const double dLeft = ShownShare(box.left(), shown.dFactor, shown.dCentreX);
    const double dRight = ShownShare(box.right(), shown.dFactor, shown.dCentreX);
    const double dTop = ShownShare(box.top(), shown.dFactor, shown.dCentreY);
    const double dBottom = ShownShare(box.bottom(), shown.dFactor, shown.dCentreY);
    return QRectF(area.left() + dLeft * area.width(), area.top() + dTop * area.height(),
                  (dRight - dLeft) * area.width(), (dBottom - dTop) * area.height());
}

bool IsInView(const QRectF& box, const CZoomView& view)
{
    return QRectF(0, 0, 1, 1).contains(MapFrameShare(box, view, QRectF(0, 0, 1, 1)));
}

void PaintSpokenWord(QPainter& painter, const QRect& area, const CZoomView& view, const CSpokenWordMark& mark)
{
    if (mark.box.isEmpty())
        return;
    // The frame stands a little off the word so that it never covers its letters; as thick as
    // the reading line, so that both are found at a glance.
    const double dThickness = std::max(3, area.height() / 200);
    const QRectF word = MapFrameShare(mark.box, view, QRectF(area));
    const QRectF around = word.adjusted(-2 * dThickness, -2 * dThickness, 2 * dThickness, 2 * dThickness);
    painter.save();
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor::fromRgb(mark.edge), dThickness + 2, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    painter.drawRect(around);
    painter.setPen(QPen(QColor::fromRgb(mark.colour), dThickness, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    painter.drawRect(around);
    painter.restore();
}
