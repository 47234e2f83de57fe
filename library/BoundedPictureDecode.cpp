/*
 * Works in two passes over one cancellable wrapper around the source: the JPEG markers are walked
 * first, then the device is rewound and the image reader decodes from the start. A bound that
 * fails ends the call at once, with the refusal set and the image null. A null image after the
 * read becomes Unreadable, so refusal alone tells a caller whether there is a picture.
 */
#include "BoundedPictureDecode.h"

#include "CancellableDevice.h"
#include "JpegWorkEstimate.h"
#include "ThumbnailPainter.h"

#include <QImageReader>

namespace {

// Also bounds what a reader may allocate for a format that tells its size only once
// decoded: 4 bytes for each pixel of the largest picture accepted.
constexpr int kAllocationLimitMb = static_cast<int>(kMaxThumbnailSourcePixels * 4 / (1024 * 1024));

SBoundedPicture Refused(EPictureRefusal refusal, const QString& strError = {})
{
    SBoundedPicture picture;
    picture.refusal = refusal;
    picture.strError = strError;
    return picture;
}

} // namespace

SBoundedPicture DecodeBoundedPicture(QIODevice& source, QSize (*scaledSize)(QSize), const std::atomic<bool>* pbCancel)
{
    static const std::atomic<bool> bNeverCancelled = false;
    // The wrapper keeps a reference to the flag, so a null pbCancel needs a real flag that lives
    // at least as long.
    CCancellableDevice file(source, pbCancel ? *pbCancel : bNeverCancelled);
    if (!file.seek(0))
        return Refused(EPictureRefusal::Unreadable, file.errorString());
    const SJpegWorkEstimate estimate = EstimateJpegWork(file);
    // Tested ahead of the general bound, which also fails on scans, so that what fails there can
    // only be memory.
    if (estimate.bJpeg && estimate.nScans > kMaxJpegScans)
        return Refused(EPictureRefusal::TooManyScans);
    if (estimate.bJpeg && !IsJpegWorkBounded(estimate))
        return Refused(EPictureRefusal::TooMuchMemory);
    if (!file.seek(0))
        return Refused(EPictureRefusal::Unreadable, file.errorString());

    SBoundedPicture picture;
    // A cancel during the walk looks like data that ends early, so it can set this too.
    picture.bCutShort = estimate.bJpeg && !estimate.bComplete;
    QImageReader reader(&file);
    reader.setAllocationLimit(kAllocationLimitMb);
    picture.pictureSize = reader.size();
    if (picture.pictureSize.isValid()) {
        // Widened before multiplying: 50000 × 50000 is 2,500,000,000, more than a 32-bit int
        // holds.
        if (static_cast<long long>(picture.pictureSize.width()) * picture.pictureSize.height() > kMaxThumbnailSourcePixels) {
            picture.refusal = EPictureRefusal::TooManyPixels;
            return picture;
        }
        const QSize size = scaledSize(picture.pictureSize);
        if (size.isEmpty()) {
            picture.refusal = EPictureRefusal::Unreadable;
            return picture;
        }
        reader.setScaledSize(size);
        picture.image = reader.read();
    } else {
        // Some formats tell their size only once decoded.
        const QImage whole = reader.read();
        picture.pictureSize = whole.size();
        // Runs even when the decode failed, so scaledSize must accept the 0 × 0 of a null image.
        const QSize size = scaledSize(picture.pictureSize);
        if (!whole.isNull() && !size.isEmpty())
            picture.image = whole.size() == size ? whole : whole.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    if (picture.image.isNull()) {
        picture.refusal = EPictureRefusal::Unreadable;
        picture.strError = reader.errorString();
    }
    return picture;
}
