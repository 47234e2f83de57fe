#pragma once

#include "ZoomAxis.h"

#include <QRectF>
#include <QRgb>

class QPainter;
class QRect;

// The word being read aloud, marked on the picture as a frame around it. The word is given as
// shares of the camera frame's width and height, so that the mark follows the zoom and the pan.
struct CSpokenWordMark
{
    QRectF box;                    // empty: no word is being read
    QRgb colour = 0xFF000000u;     // the colour pair's print, edged in its paper, as the reading line
    QRgb edge = 0xFFFFFFFFu;

    bool operator==(const CSpokenWordMark&) const = default;
};

// Where box (shares of the frame) lies in area when the picture shows view.
QRectF MapFrameShare(const QRectF& box, const CZoomView& view, const QRectF& area);

// True when box (shares of the frame) lies wholly inside what view shows.
bool IsInView(const QRectF& box, const CZoomView& view);

// Draws mark over the picture shown at view in area; nothing when it has no word.
void PaintSpokenWord(QPainter& painter, const QRect& area, const CZoomView& view, const CSpokenWordMark& mark);
