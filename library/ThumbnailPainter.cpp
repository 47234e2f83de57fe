#include "ThumbnailPainter.h"

#include "JpegWorkEstimate.h"
#include "ThumbnailCache.h"
#include "ThumbnailPlacement.h"

#include <QFile>
#include <QImageReader>
#include <QPainter>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Also bounds what a reader may allocate for a format that tells its size only once
// decoded: 4 bytes for each pixel of the largest picture accepted.
constexpr int kAllocationLimitMb = static_cast<int>(kMaxThumbnailSourcePixels * 4 / (1024 * 1024));

QSize PlacementSize(QSize pictureSize)
{
    return ComputeThumbnailPlacement(pictureSize.width(), pictureSize.height()).size();
}

// Opens a regular file by its bytes (a name that is not UTF-8 would not survive a QString),
// without waiting: a FIFO or a device under a picture's name would block the open for good.
// info gets the file's status; false when it is no regular file or cannot be read.
bool OpenRegularFile(const std::string& path, QFile& file, struct stat& info)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return false;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
    return true;
}

// The picture in file scaled to scaledSize(its size); pictureSize gets its own size. Null
// when it cannot be decoded or is beyond the bounds.
QImage DecodeScaled(QFile& file, QSize (*scaledSize)(QSize), QSize& pictureSize)
{
    // A JPEG's work is judged from its markers before libjpeg sees it: the reader's
    // allocation limit does not cover libjpeg's own memory, nor any bound on its time.
    const SJpegWorkEstimate estimate = EstimateJpegWork(file);
    if ((estimate.bJpeg && !IsJpegWorkBounded(estimate)) || !file.seek(0))
        return {};
    QImageReader reader(&file);
    reader.setAllocationLimit(kAllocationLimitMb);
    pictureSize = reader.size();
    if (pictureSize.isValid()) {
        if (static_cast<long long>(pictureSize.width()) * pictureSize.height() > kMaxThumbnailSourcePixels)
            return {};
        const QSize size = scaledSize(pictureSize);
        if (size.isEmpty())
            return {};
        // Decoded at the size wanted: formats that can (JPEG) skip most of the work, the
        // others are scaled smoothly by the reader.
        reader.setScaledSize(size);
        return reader.read();
    }
    // Some formats tell their size only once decoded.
    const QImage picture = reader.read();
    pictureSize = picture.size();
    const QSize size = scaledSize(pictureSize);
    if (picture.isNull() || size.isEmpty())
        return {};
    return picture.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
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
    if (picture.size() == placement.size())
        painter.drawImage(placement.topLeft(), picture);
    else
        painter.drawImage(placement.topLeft(), picture.scaled(placement.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    return thumbnail;
}

QImage DrawThumbnail(const std::string& picturePath)
{
    QFile file;
    struct stat info;
    if (!OpenRegularFile(picturePath, file, info))
        return BlankThumbnail();
    QSize pictureSize;
    const QImage picture = DecodeScaled(file, PlacementSize, pictureSize);
    return ComposeThumbnail(picture, pictureSize);
}

QImage DrawCachedThumbnail(const std::string& picturePath)
{
    QFile file;
    struct stat info;
    if (!OpenRegularFile(picturePath, file, info))
        return BlankThumbnail();
    if (const SCachedThumbnail cached = ReadCachedThumbnail(picturePath, info.st_mtime); !cached.image.isNull())
        return ComposeThumbnail(cached.image, cached.pictureSize);
    QSize pictureSize;
    const QImage picture = DecodeScaled(file, CachedThumbnailSize, pictureSize);
    if (picture.isNull())
        return BlankThumbnail();
    WriteCachedThumbnail(picturePath, info.st_mtime, picture, pictureSize);
    return ComposeThumbnail(picture, pictureSize);
}
