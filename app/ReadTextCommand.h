#pragma once

#include <QString>

// --read-text: prints the text recognised in a picture file on standard output and returns
// 0; on any refusal or failure prints a message that names the file and the reason on
// standard error and returns 1. Only a regular file is opened (a FIFO is never waited for),
// within the bounds the thumbnails keep (JpegWorkEstimate.h, kMaxThumbnailSourcePixels); a
// JPEG cut short is refused rather than read half grey; a picture larger than the recogniser
// needs is decoded smaller; the reading gives up after nSeconds.
int PrintTextOfPictureFile(const QString& strFile, int nSeconds);

// More pixels than this give the recogniser no more to read: the document camera's largest
// frame (3840 × 2160). A larger picture is scaled down to it, its shape kept.
constexpr long long kMaxRecognitionPixels = 3840LL * 2160LL;
