#include "ThumbnailPainter.h"

#include "ThumbnailPlacement.h"

#include <QImageReader>
#include <QPainter>

QImage BlankThumbnail()
{
    QImage thumbnail(kThumbnailWidth, kThumbnailHeight, QImage::Format_RGB32);
    thumbnail.fill(Qt::white);
    return thumbnail;
}

QImage DrawThumbnail(const QString& picturePath)
{
    QImage thumbnail = BlankThumbnail();
    QImageReader reader(picturePath);
    QImage picture;
    QRect placement;
    const QSize size = reader.size();
    if (size.isValid()) {
        placement = ComputeThumbnailPlacement(size.width(), size.height());
        if (placement.isEmpty())
            return thumbnail;
        // Decoded at the drawn size: formats that can (JPEG) skip most of the work, the
        // others are scaled smoothly by the reader.
        reader.setScaledSize(placement.size());
        picture = reader.read();
    } else {
        // Some formats tell their size only once decoded.
        picture = reader.read();
        placement = ComputeThumbnailPlacement(picture.width(), picture.height());
        if (placement.isEmpty())
            return thumbnail;
        picture = picture.scaled(placement.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    if (picture.isNull())
        return thumbnail;

    QPainter painter(&thumbnail);
    painter.drawImage(placement, picture);
    return thumbnail;
}
