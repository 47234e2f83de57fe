#pragma once

class QIODevice;

// What decoding a JPEG would cost libjpeg, read from its markers alone: the entropy-coded
// data is stepped over, nothing is decoded.
struct SJpegWorkEstimate
{
    bool bJpeg = false;              // starts with a start-of-image marker
    int nScans = 0;                  // start-of-scan markers seen, at most kMaxJpegScans + 1
    long long nCoefficientBytes = 0; // libjpeg's whole-picture coefficient buffer; 0 when a
                                     // single scan lets it decode row by row
    bool bComplete = false;          // the walk reached the end-of-image marker: the data is
                                     // not cut short
};

// A sane progressive JPEG has a few dozen scans at most (libjpeg's own script writes 10 for
// colour, optimising encoders up to about 60), and every scan walks the whole picture
// again. A file with more is crafted to keep the decoder busy.
constexpr int kMaxJpegScans = 100;

// A progressive or multi-scan JPEG is held whole as coefficients while it decodes (128
// bytes for each 8 × 8 block of each component), whatever size it is drawn at, and that
// memory is libjpeg's own, beyond the image reader's allocation limit. 128 MB holds a
// 24-megapixel colour picture at 4:2:0 (72 MB) or a 16-megapixel one at 4:4:4 (96 MB).
constexpr long long kMaxJpegCoefficientBytes = 128LL * 1024 * 1024;

// Walks the markers of the data in device from its current position to the end of the
// image; stops as soon as the scans exceed kMaxJpegScans (or at anything that is no JPEG
// structure). Leaves the device wherever the walk stopped.
SJpegWorkEstimate EstimateJpegWork(QIODevice& device);

// True for a JPEG whose scans and coefficient buffer stay within the bounds above.
bool IsJpegWorkBounded(const SJpegWorkEstimate& estimate);
