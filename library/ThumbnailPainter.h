#pragma once

#include <QImage>

#include <string>

// The thumbnail of a picture file: the picture scaled smoothly into a white
// kThumbnailWidth × kThumbnailHeight image at its placement. Plain white when the file
// cannot be decoded, is no regular file (a FIFO is never waited for), its header claims
// more than kMaxThumbnailSourcePixels, or it is a JPEG whose work exceeds the bounds of
// JpegWorkEstimate.h. The
// path is the file system's own bytes, which need not be UTF-8. Safe on any thread.
QImage DrawThumbnail(const std::string& picturePath);

// Pictures larger than this are not decoded: about 8192 × 8192, far beyond any camera
// snapshot, and a header claiming more is more likely broken or hostile than real.
constexpr long long kMaxThumbnailSourcePixels = 8192LL * 8192LL;

// A thumbnail with nothing drawn on it.
QImage BlankThumbnail();
