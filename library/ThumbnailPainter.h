#pragma once

#include <QImage>

#include <atomic>
#include <string>

// The thumbnail of a picture file: the picture scaled smoothly into a white
// kThumbnailWidth × kThumbnailHeight image at its placement. Plain white when the file
// cannot be decoded, is no regular file (a FIFO is never waited for), its header claims
// more than kMaxThumbnailSourcePixels, or it is a JPEG whose work exceeds the bounds of
// JpegWorkEstimate.h. The
// path is the file system's own bytes, which need not be UTF-8. Safe on any thread. Setting
// *pbCancel from another thread ends the decode at once; what comes back then is not to be
// used.
QImage DrawThumbnail(const std::string& picturePath, const std::atomic<bool>* pbCancel = nullptr);

// The same, drawn from the file's entry in the desktop's thumbnail cache when that entry
// is valid for the file as it is now; otherwise the file is decoded as above and its entry
// written (ThumbnailCache.h), unless the decode was cancelled.
QImage DrawCachedThumbnail(const std::string& picturePath, const std::atomic<bool>* pbCancel = nullptr);

// A thumbnail of a picture of pictureSize from picture, the whole of it at any size (a
// smaller copy scales down to the same look): scaled smoothly to the placement of
// pictureSize on white. White when picture is null.
QImage ComposeThumbnail(const QImage& picture, QSize pictureSize);

// Pictures larger than this are not decoded: about 8192 × 8192, far beyond any camera
// snapshot, and a header claiming more is more likely broken or hostile than real.
constexpr long long kMaxThumbnailSourcePixels = 8192LL * 8192LL;

// A thumbnail with nothing drawn on it.
QImage BlankThumbnail();
