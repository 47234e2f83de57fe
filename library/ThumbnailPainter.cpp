#include "ThumbnailPainter.h"

#include "ThumbnailPlacement.h"

#include <QFile>
#include <QImageReader>
#include <QPainter>

#include <fcntl.h>
#include <unistd.h>

namespace {

// Also bounds what a reader may allocate for a format that tells its size only once
// decoded: 4 bytes for each pixel of the largest picture accepted.
constexpr int kAllocationLimitMb = static_cast<int>(kMaxThumbnailSourcePixels * 4 / (1024 * 1024));

QImage DecodeScaled(QImageReader& reader, QRect& placement)
{
    reader.setAllocationLimit(kAllocationLimitMb);
    const QSize size = reader.size();
    if (size.isValid()) {
        if (static_cast<long long>(size.width()) * size.height() > kMaxThumbnailSourcePixels)
            return {};
        placement = ComputeThumbnailPlacement(size.width(), size.height());
        if (placement.isEmpty())
            return {};
        // Decoded at the drawn size: formats that can (JPEG) skip most of the work, the
        // others are scaled smoothly by the reader.
        reader.setScaledSize(placement.size());
        return reader.read();
    }
    // Some formats tell their size only once decoded.
    const QImage picture = reader.read();
    placement = ComputeThumbnailPlacement(picture.width(), picture.height());
    if (picture.isNull() || placement.isEmpty())
        return {};
    return picture.scaled(placement.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

} // namespace

QImage BlankThumbnail()
{
    QImage thumbnail(kThumbnailWidth, kThumbnailHeight, QImage::Format_RGB32);
    thumbnail.fill(Qt::white);
    return thumbnail;
}

QImage DrawThumbnail(const std::string& picturePath)
{
    QImage thumbnail = BlankThumbnail();
    // Opened by its bytes: a name that is not UTF-8 would not survive a QString.
    const int fd = ::open(picturePath.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return thumbnail;
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return thumbnail;
    }
    QImageReader reader(&file);
    QRect placement;
    const QImage picture = DecodeScaled(reader, placement);
    if (picture.isNull())
        return thumbnail;

    QPainter painter(&thumbnail);
    painter.drawImage(placement, picture);
    return thumbnail;
}
