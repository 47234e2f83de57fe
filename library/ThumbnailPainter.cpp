#include "ThumbnailPainter.h"

#include "JpegWorkEstimate.h"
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
    // Opened by its bytes: a name that is not UTF-8 would not survive a QString. Without
    // waiting: a FIFO or a device under a picture's name would block the open for good.
    const int fd = ::open(picturePath.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return thumbnail;
    struct stat info;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return thumbnail;
    }
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return thumbnail;
    }
    // A JPEG's work is judged from its markers before libjpeg sees it: the reader's
    // allocation limit does not cover libjpeg's own memory, nor any bound on its time.
    const SJpegWorkEstimate estimate = EstimateJpegWork(file);
    if ((estimate.bJpeg && !IsJpegWorkBounded(estimate)) || !file.seek(0))
        return thumbnail;
    QImageReader reader(&file);
    QRect placement;
    const QImage picture = DecodeScaled(reader, placement);
    if (picture.isNull())
        return thumbnail;

    QPainter painter(&thumbnail);
    painter.drawImage(placement, picture);
    return thumbnail;
}
