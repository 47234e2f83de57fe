#include "StereoScene.h"

#include "DocumentPage.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <algorithm>
#include <cstring>

namespace
{
constexpr int kBytesPerPixel = 3;

// The scene in one eye's coordinates, eye width w and height h.
struct CSceneLayout
{
    int nPageDisparity;   // the page lies this far further right in the right eye (behind the screen)
    int nObjectDisparity; // the glass lies this far further left in the right eye (before the screen)
    QPointF lensCentre;   // between the eyes
    double dLensRadius;
};

CSceneLayout LayoutFor(int nEyeWidth, int nHeight)
{
    CSceneLayout layout;
    layout.nPageDisparity = std::max(1, nEyeWidth / 320);
    layout.nObjectDisparity = std::max(4, nEyeWidth * 3 / 80);
    layout.lensCentre = QPointF(nEyeWidth * 0.58, nHeight * 0.52);
    layout.dLensRadius = nHeight * 0.2;
    return layout;
}

// Draws the glass with its centre at `centre` over the eye's picture of the page: the lens
// shows the page beneath it enlarged, then rim, glare and handle.
void DrawGlass(QPainter& painter, const QImage& page, QPointF centre, QPointF pageCentre, double dRadius)
{
    constexpr double kMagnification = 1.6;

    QPainterPath lens;
    lens.addEllipse(centre, dRadius, dRadius);
    painter.save();
    painter.setClipPath(lens);
    const double dSourceRadius = dRadius / kMagnification;
    painter.drawImage(QRectF(centre.x() - dRadius, centre.y() - dRadius, 2 * dRadius, 2 * dRadius), page,
                      QRectF(pageCentre.x() - dSourceRadius, pageCentre.y() - dSourceRadius, 2 * dSourceRadius,
                             2 * dSourceRadius));
    QRadialGradient glare(centre - QPointF(dRadius * 0.35, dRadius * 0.4), dRadius * 0.7);
    glare.setColorAt(0.0, QColor(255, 255, 255, 110));
    glare.setColorAt(1.0, QColor(255, 255, 255, 0));
    painter.fillPath(lens, glare);
    painter.restore();

    // Handle down to the right, then the rim over its end.
    const QPointF direction(0.7071, 0.7071);
    QPen handle(QColor(58, 34, 20), dRadius * 0.28, Qt::SolidLine, Qt::RoundCap);
    painter.setPen(handle);
    painter.drawLine(centre + direction * dRadius * 1.05, centre + direction * dRadius * 2.6);
    QPen rim(QColor(30, 30, 34), dRadius * 0.12);
    painter.setPen(rim);
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(centre, dRadius, dRadius);
    QPen shine(QColor(170, 170, 180), dRadius * 0.03);
    painter.setPen(shine);
    painter.drawArc(QRectF(centre.x() - dRadius, centre.y() - dRadius, 2 * dRadius, 2 * dRadius), 100 * 16, 70 * 16);
}

// One eye: the page taken from the wide page picture at `nPageLeft`, the glass's shadow on
// the page, and the glass at lensCentre.
QImage RenderEye(const QImage& widePage, int nEyeWidth, int nHeight, int nPageLeft, QPointF lensCentre,
                 QPointF shadowCentre, double dRadius)
{
    QImage eye(nEyeWidth, nHeight, QImage::Format_RGB32);
    QPainter painter(&eye);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QPoint(-nPageLeft, 0), widePage);

    QRadialGradient shadow(shadowCentre, dRadius * 1.15);
    shadow.setColorAt(0.0, QColor(0, 0, 0, 90));
    shadow.setColorAt(0.8, QColor(0, 0, 0, 60));
    shadow.setColorAt(1.0, QColor(0, 0, 0, 0));
    painter.setPen(Qt::NoPen);
    painter.setBrush(shadow);
    painter.drawEllipse(shadowCentre, dRadius * 1.15, dRadius * 1.15);

    // The lens shows the page straight beneath it, in this eye's page coordinates.
    const QImage pageOnly = widePage.copy(nPageLeft, 0, nEyeWidth, nHeight);
    DrawGlass(painter, pageOnly, lensCentre, lensCentre, dRadius);
    return eye;
}
}

std::vector<std::uint8_t> RenderStereoScene(const CDocumentPage& page, int nWidth, int nHeight)
{
    const int nEyeWidth = nWidth / 2;
    if (nEyeWidth <= 0 || nHeight <= 0)
        return {};
    const CSceneLayout layout = LayoutFor(nEyeWidth, nHeight);
    const int nWideWidth = nEyeWidth + layout.nPageDisparity;
    const std::vector<std::uint8_t> widePixels = page.RenderFrame(nWideWidth, nHeight);
    if (widePixels.empty())
        return {};
    const QImage widePage(widePixels.data(), nWideWidth, nHeight, nWideWidth * kBytesPerPixel,
                          QImage::Format_BGR888);

    // A feature of the page at x of the wide picture: left eye x - d, right eye x.
    const QPointF glassShift(layout.nObjectDisparity / 2.0, 0.0);
    const QPointF shadowOffset(layout.dLensRadius * 0.35, layout.dLensRadius * 0.45);
    const QImage left = RenderEye(widePage, nEyeWidth, nHeight, layout.nPageDisparity, layout.lensCentre + glassShift,
                                  layout.lensCentre + shadowOffset, layout.dLensRadius);
    const QImage right = RenderEye(widePage, nEyeWidth, nHeight, 0, layout.lensCentre - glassShift,
                                   layout.lensCentre + shadowOffset + QPointF(layout.nPageDisparity, 0.0),
                                   layout.dLensRadius);

    const QImage leftBgr = left.convertToFormat(QImage::Format_BGR888);
    const QImage rightBgr = right.convertToFormat(QImage::Format_BGR888);
    const size_t nEyeBytes = static_cast<size_t>(nEyeWidth) * kBytesPerPixel;
    const size_t nRowBytes = static_cast<size_t>(nWidth) * kBytesPerPixel;
    std::vector<std::uint8_t> frame(nRowBytes * nHeight, 0);
    for (int y = 0; y < nHeight; ++y) {
        std::uint8_t* pRow = frame.data() + y * nRowBytes;
        std::memcpy(pRow, leftBgr.constScanLine(y), nEyeBytes);
        std::memcpy(pRow + nEyeBytes, rightBgr.constScanLine(y), nEyeBytes);
    }
    return frame;
}
