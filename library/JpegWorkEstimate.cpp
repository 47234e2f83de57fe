#include "JpegWorkEstimate.h"

#include <QIODevice>

#include <algorithm>
#include <cstring>

namespace {

constexpr unsigned char kMarkerSoi = 0xD8;
constexpr unsigned char kMarkerEoi = 0xD9;
constexpr unsigned char kMarkerSos = 0xDA;
constexpr long long kBytesPerBlock = 64 * 2;   // 64 coefficients of 16 bits

// Reads the device in large blocks: the walk looks at every byte of the entropy-coded
// data, and a call for each would cost more than the search.
class CByteSource
{
public:
    explicit CByteSource(QIODevice& device) : m_device(device) {}

    bool ReadByte(unsigned char& byte)
    {
        if (m_nPos == m_nEnd && !Fill())
            return false;
        byte = m_buffer[m_nPos++];
        return true;
    }
    bool ReadWord(int& word)
    {
        unsigned char high, low;
        if (!ReadByte(high) || !ReadByte(low))
            return false;
        word = high << 8 | low;
        return true;
    }
    bool Skip(qint64 nBytes)
    {
        const qint64 nBuffered = std::min<qint64>(nBytes, m_nEnd - m_nPos);
        m_nPos += static_cast<size_t>(nBuffered);
        nBytes -= nBuffered;
        return nBytes == 0 || m_device.skip(nBytes) == nBytes;
    }
    // Moves to the byte after the next 0xFF; false at the end of the data.
    bool SkipPastFF()
    {
        for (;;) {
            const auto* pFound = static_cast<const unsigned char*>(
                std::memchr(m_buffer + m_nPos, 0xFF, m_nEnd - m_nPos));
            if (pFound) {
                m_nPos = static_cast<size_t>(pFound - m_buffer) + 1;
                return true;
            }
            m_nPos = m_nEnd;
            if (!Fill())
                return false;
        }
    }

private:
    bool Fill()
    {
        const qint64 nRead = m_device.read(reinterpret_cast<char*>(m_buffer), sizeof m_buffer);
        m_nPos = 0;
        m_nEnd = nRead > 0 ? static_cast<size_t>(nRead) : 0;
        return m_nEnd > 0;
    }

    QIODevice& m_device;
    unsigned char m_buffer[64 * 1024];
    size_t m_nPos = 0;
    size_t m_nEnd = 0;
};

// Markers without a length: restart markers and TEM.
bool IsStandalone(unsigned char marker)
{
    return (marker >= 0xD0 && marker <= 0xD7) || marker == 0x01;
}

// SOF0 … SOF15 except DHT (C4), JPG (C8) and DAC (CC).
bool IsStartOfFrame(unsigned char marker)
{
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

bool IsProgressive(unsigned char marker)
{
    return marker == 0xC2 || marker == 0xC6 || marker == 0xCA || marker == 0xCE;
}

long long CeilDiv(long long a, long long b)
{
    return (a + b - 1) / b;
}

struct SFrame
{
    bool bProgressive = false;
    int nComponents = 0;
    long long nBlockBytes = 0;   // the coefficient buffer libjpeg would allocate
};

// The frame header after its length: the coefficient buffer as libjpeg sizes it, each
// component's blocks rounded up to whole MCUs.
bool ReadFrame(CByteSource& source, int nLength, unsigned char marker, SFrame& frame)
{
    unsigned char precision, nComponents;
    int height, width;
    if (nLength < 8 || !source.ReadByte(precision) || !source.ReadWord(height) || !source.ReadWord(width)
        || !source.ReadByte(nComponents) || nLength != 8 + 3 * nComponents)
        return false;
    int sampling[256][2];
    int hMax = 1, vMax = 1;
    for (int c = 0; c < nComponents; ++c) {
        unsigned char id, factors, table;
        if (!source.ReadByte(id) || !source.ReadByte(factors) || !source.ReadByte(table))
            return false;
        sampling[c][0] = std::max(1, factors >> 4);
        sampling[c][1] = std::max(1, factors & 0x0F);
        hMax = std::max(hMax, sampling[c][0]);
        vMax = std::max(vMax, sampling[c][1]);
    }
    frame.bProgressive = IsProgressive(marker);
    frame.nComponents = nComponents;
    frame.nBlockBytes = 0;
    for (int c = 0; c < nComponents; ++c) {
        const long long nWideBlocks = CeilDiv(CeilDiv(static_cast<long long>(width) * sampling[c][0], hMax), 8);
        const long long nHighBlocks = CeilDiv(CeilDiv(static_cast<long long>(height) * sampling[c][1], vMax), 8);
        frame.nBlockBytes += CeilDiv(nWideBlocks, sampling[c][0]) * sampling[c][0]
            * CeilDiv(nHighBlocks, sampling[c][1]) * sampling[c][1] * kBytesPerBlock;
    }
    return true;
}

// Steps over entropy-coded data to the marker that ends it; false at the end of the data.
bool SkipEntropyCodedData(CByteSource& source, unsigned char& marker)
{
    unsigned char byte;
    while (source.SkipPastFF()) {
        // Fill bytes may repeat the 0xFF.
        do {
            if (!source.ReadByte(byte))
                return false;
        } while (byte == 0xFF);
        // A stuffed zero and the restart markers belong to the data.
        if (byte != 0x00 && !(byte >= 0xD0 && byte <= 0xD7)) {
            marker = byte;
            return true;
        }
    }
    return false;
}

// The next marker between segments; false at the end of the data or where a marker
// should be and is not.
bool ReadMarker(CByteSource& source, unsigned char& marker)
{
    unsigned char byte;
    if (!source.ReadByte(byte) || byte != 0xFF)
        return false;
    do {
        if (!source.ReadByte(byte))
            return false;
    } while (byte == 0xFF);
    marker = byte;
    return true;
}

} // namespace

SJpegWorkEstimate EstimateJpegWork(QIODevice& device)
{
    SJpegWorkEstimate estimate;
    CByteSource source(device);
    unsigned char marker;
    if (!ReadMarker(source, marker) || marker != kMarkerSoi)
        return estimate;
    estimate.bJpeg = true;
    SFrame frame;
    bool bWholePicture = false;   // a sequential scan of every component was seen
    bool bHaveMarker = ReadMarker(source, marker);
    while (bHaveMarker && marker != kMarkerEoi) {
        if (IsStandalone(marker) || marker == kMarkerSoi) {
            bHaveMarker = ReadMarker(source, marker);
            continue;
        }
        int nLength;
        if (!source.ReadWord(nLength) || nLength < 2)
            break;
        if (IsStartOfFrame(marker)) {
            if (!ReadFrame(source, nLength, marker, frame))
                break;
            bHaveMarker = ReadMarker(source, marker);
            continue;
        }
        if (marker != kMarkerSos) {
            bHaveMarker = source.Skip(nLength - 2) && ReadMarker(source, marker);
            continue;
        }
        // A sequential scan of every component is the whole picture: libjpeg refuses any
        // scan after it, so nothing further costs work; the walk goes on only to the end.
        if (bWholePicture) {
            bHaveMarker = source.Skip(nLength - 2) && SkipEntropyCodedData(source, marker);
            continue;
        }
        ++estimate.nScans;
        unsigned char nScanComponents;
        if (!source.ReadByte(nScanComponents))
            break;
        bWholePicture = !frame.bProgressive && nScanComponents == frame.nComponents && estimate.nScans == 1;
        if (estimate.nScans > kMaxJpegScans || !source.Skip(nLength - 3))
            break;
        bHaveMarker = SkipEntropyCodedData(source, marker);
    }
    estimate.bComplete = bHaveMarker && marker == kMarkerEoi;
    // One scan of all components decodes row by row; anything else keeps every block.
    if (frame.bProgressive || estimate.nScans > 1)
        estimate.nCoefficientBytes = frame.nBlockBytes;
    return estimate;
}

bool IsJpegWorkBounded(const SJpegWorkEstimate& estimate)
{
    return estimate.nScans <= kMaxJpegScans && estimate.nCoefficientBytes <= kMaxJpegCoefficientBytes;
}
