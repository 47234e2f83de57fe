/*
 * Turns an icon number into an icon with several sizes: the registered tables give the path, and
 * the SVG found there is drawn anew for each size instead of being scaled from one picture.
 */
#include "ResourceIcon.h"

#include "ResourceTables.h"

#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

QIcon LoadIcon(int nIconId)
{
    const char* pszPath = GetResourceTables().FindIconResource(nIconId);
    if (!pszPath)
        return {};
    QSvgRenderer renderer(QString::fromLatin1(pszPath));
    if (!renderer.isValid())
        return {};

    QIcon icon;
    for (const int nSide : {16, 24, 32, 48, 64, 128, 256}) {
        QImage image(nSide, nSide, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        renderer.render(&painter);
        // Painting ends before the image is turned into a pixmap.
        painter.end();
        icon.addPixmap(QPixmap::fromImage(image));
    }
    return icon;
}
