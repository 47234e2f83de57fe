#pragma once

#include <QImage>
#include <QPolygonF>
#include <QSize>
#include <QTransform>

#include <optional>

// Where the page lies in a camera's frame: the largest bright region, taken as a quadrilateral
// (a sheet seen at a slant or from in front is one). A page the frame cuts is only cropped to;
// one lying wholly in sight is also rectified, so that its margins are parallel and the desk
// is gone.
class CPageOutline
{
public:
    // Null when no bright region covers a tenth of the frame.
    static std::optional<CPageOutline> Find(const QImage& grey);

    const QPolygonF& GetCorners() const { return m_corners; } // top left, top right, bottom right, bottom left
    bool IsCut() const { return m_bCut; }                     // the frame's edge runs through it

    // The map from the frame's pixels onto the upright page, a little inside its edges, and the
    // page's size in its pixels (its edges' mean lengths).
    QTransform ToPage(QSize& size) const;

private:
    CPageOutline(QPolygonF corners, bool bCut);

    QPolygonF m_corners;
    bool m_bCut;
};
