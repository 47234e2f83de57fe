/*
 * Turns a picture file into a fixed-size thumbnail, by a direct decode or through the desktop's
 * cache. Either way the file is opened first, and ComposeThumbnail does the drawing, placing by
 * the picture's own size rather than the size of the copy in hand. A file that cannot be opened or
 * decoded ends as the blank white image, so callers get no separate error.
 */
#include "ThumbnailPainter.h"

#include "BoundedPictureDecode.h"
#include "RegularFile.h"
#include "ThumbnailCache.h"
#include "ThumbnailPlacement.h"

#include <QFile>
#include <QPainter>

namespace {

QSize PlacementSize(QSize pictureSize)
{
    return ComputeThumbnailPlacement(pictureSize.width(), pictureSize.height()).size();
}

// The picture in file scaled to scaledSize(its size); pictureSize gets its own size. Null
// when it cannot be decoded or is beyond the bounds.
QImage DecodeScaled(QFile& file, QSize (*scaledSize)(QSize), QSize& pictureSize, const std::atomic<bool>* pbCancel)
{
    const SBoundedPicture picture = DecodeBoundedPicture(file, scaledSize, pbCancel);
    pictureSize = picture.pictureSize;
    return picture.image;
}

} // namespace

QImage BlankThumbnail()
{
    QImage thumbnail(kThumbnailWidth, kThumbnailHeight, QImage::Format_RGB32);
    thumbnail.fill(Qt::white);
    return thumbnail;
}

QImage ComposeThumbnail(const QImage& picture, QSize pictureSize)
{
    QImage thumbnail = BlankThumbnail();
    const QRect placement = ComputeThumbnailPlacement(pictureSize.width(), pictureSize.height());
    if (picture.isNull() || placement.isEmpty())
        return thumbnail;
    QPainter painter(&thumbnail);
    // A direct decode normally arrives at placement size and is drawn as it is. A cached copy is
    // larger: for 1920 × 1080 it is 128 × 72 and shrinks here to 69 × 39. The placement already
    // carries the shape, truncated to whole pixels, so the aspect ratio is not applied again.
    if (picture.size() == placement.size())
        painter.drawImage(placement.topLeft(), picture);
    else
        painter.drawImage(placement.topLeft(), picture.scaled(placement.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    return thumbnail;
}

QImage DrawThumbnail(const std::string& picturePath, const std::atomic<bool>* pbCancel)
{
    QFile file;
    struct stat info;
    if (!OpenRegularFile(picturePath, file, info))
        return BlankThumbnail();
    QSize pictureSize;
    const QImage picture = DecodeScaled(file, PlacementSize, pictureSize, pbCancel);
    return ComposeThumbnail(picture, pictureSize);
}

QImage DrawCachedThumbnail(const std::string& picturePath, const std::atomic<bool>* pbCancel)
{
    QFile file;
    struct stat info;
    if (!OpenRegularFile(picturePath, file, info))
        return BlankThumbnail();
    if (const SCachedThumbnail cached = ReadCachedThumbnail(picturePath, info.st_mtime); !cached.image.isNull())
        return ComposeThumbnail(cached.image, cached.pictureSize);
    QSize pictureSize;
    const QImage picture = DecodeScaled(file, CachedThumbnailSize, pictureSize, pbCancel);
    // A cancelled decode may have stopped part way: its picture goes into no cache.
    if (picture.isNull() || (pbCancel && pbCancel->load()))
        return BlankThumbnail();
    // The entry gets the modification time read at opening, so if the file changes later its new
    // time no longer matches. The result is ignored because the thumbnail does not depend on the
    // entry.
    WriteCachedThumbnail(picturePath, info.st_mtime, picture, pictureSize);
    return ComposeThumbnail(picture, pictureSize);
}
