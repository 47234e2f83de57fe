#pragma once

#include <QImage>
#include <QSize>
#include <QString>

#include <atomic>

class QIODevice;

// Why a picture file was not decoded.
enum class EPictureRefusal
{
    None,
    Unreadable,         // not a picture the readers know, or broken; strError says more
    TooManyScans,       // a JPEG with more than kMaxJpegScans scans
    TooMuchMemory,      // a JPEG whose coefficients would take more than kMaxJpegCoefficientBytes
    TooManyPixels,      // a header claiming more than kMaxThumbnailSourcePixels
};

struct SBoundedPicture
{
    QImage image;                 // at the size asked; null when not decoded
    QSize pictureSize;            // the picture's own size, when it was read
    EPictureRefusal refusal = EPictureRefusal::None;
    QString strError;             // the reader's words, for Unreadable
    bool bCutShort = false;       // a JPEG whose data ends before its end marker
};

// Decodes the picture in file, from its start, at scaledSize(its own size), within the bounds
// the thumbnails keep: a JPEG's work is judged from its markers before libjpeg sees it (the
// reader's allocation limit covers neither libjpeg's own memory nor its time), a header that
// claims too many pixels is refused, and a format that tells its size only once decoded may
// allocate no more than the largest picture accepted. Formats that can (JPEG) decode at the
// size asked and skip most of the work; the others are scaled smoothly. Setting *pbCancel
// from another thread ends a decode within a few kilobytes of reading: what was decoded by
// then comes back (the caller that cancelled drops it), or nothing.
SBoundedPicture DecodeBoundedPicture(QIODevice& file, QSize (*scaledSize)(QSize),
                                     const std::atomic<bool>* pbCancel = nullptr);
