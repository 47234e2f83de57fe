/*
 * Writes a bitmap to an open descriptor as an uncompressed BMP. The headers and the grey palette
 * are first built in memory, because they contain the total size and the pixel offset, and then
 * the rows follow from last to first. Rows are written with their full stride, so the stride must
 * already be the one the format prescribes. Failure is reported as false, and what was written
 * until then stays in the descriptor's file.
 */
#include "BmpEncoder.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <unistd.h>
#include <vector>

namespace {

constexpr std::uint32_t nFileHeaderSize = 14;
constexpr std::uint32_t nInfoHeaderSize = 40;

class CLittleEndianWriter
{
public:
    void U16(std::uint32_t nValue) { Bytes(nValue, 2); }
    void U32(std::uint32_t nValue) { Bytes(nValue, 4); }
    void S32(std::int32_t nValue) { Bytes(static_cast<std::uint32_t>(nValue), 4); }
    void U8(std::uint8_t nValue) { m_bytes.push_back(nValue); }
    const std::vector<unsigned char>& Data() const { return m_bytes; }

private:
    void Bytes(std::uint32_t nValue, int nCount)
    {
        // Lowest byte first whatever the host's byte order: 0x1234 as two bytes becomes 34 12.
        for (int i = 0; i < nCount; ++i)
            m_bytes.push_back(static_cast<unsigned char>(nValue >> (8 * i)));
    }

    std::vector<unsigned char> m_bytes;
};

std::int32_t PixelsPerMetre(float fDpi)
{
    // An inch is 0.0254 m, so 300 dpi gives 11811. Zero or a negative resolution is written as 0.
    return fDpi > 0 ? static_cast<std::int32_t>(std::lround(fDpi / 0.0254)) : 0;
}

int BitCountOf(PixelFormat format)
{
    switch (format)
    {
    case PixelFormat::Indexed1: return 1;
    case PixelFormat::Indexed8: return 8;
    case PixelFormat::Bgr24: return 24;
    }
    return 0;
}

// File header, info header and palette; nPixelBytes follow them.
std::vector<unsigned char> MakeHeaders(const CodecBitmap& bitmap, std::uint32_t nPixelBytes)
{
    const int nBitCount = BitCountOf(bitmap.format);
    // Two entries for 1 bit, 256 for 8 bits, none for 24; the pixels then start at byte 62, 1078
    // or 54.
    const std::uint32_t nPaletteSize = nBitCount == 24 ? 0 : 1u << nBitCount;
    const std::uint32_t nPixelOffset = nFileHeaderSize + nInfoHeaderSize + 4 * nPaletteSize;

    CLittleEndianWriter writer;
    writer.U8('B');
    writer.U8('M');
    writer.U32(nPixelOffset + nPixelBytes);
    writer.U32(0); // reserved
    writer.U32(nPixelOffset);

    writer.U32(nInfoHeaderSize);
    writer.S32(bitmap.nWidth);
    writer.S32(bitmap.nHeight); // positive: bottom row first
    writer.U16(1);              // planes
    writer.U16(static_cast<std::uint32_t>(nBitCount));
    writer.U32(0);              // uncompressed
    writer.U32(nPixelBytes);
    writer.S32(PixelsPerMetre(bitmap.fXDpi));
    writer.S32(PixelsPerMetre(bitmap.fYDpi));
    writer.U32(nPaletteSize);   // colours used
    writer.U32(0);              // all colours important

    for (std::uint32_t i = 0; i < nPaletteSize; ++i)
    {
        // Spreads the entries evenly from black to white: 0 and 255 for two entries, the index
        // itself for 256.
        const auto grey = static_cast<std::uint8_t>(i * 255 / (nPaletteSize - 1));
        writer.U8(grey); // blue
        writer.U8(grey); // green
        writer.U8(grey); // red
        writer.U8(0);
    }
    return writer.Data();
}

} // namespace

bool EncodeBmp(const CodecBitmap& bitmap, const EncoderParameters&, int nFd)
{
    // The size fields are 32 bits wide, and readers take them as signed.
    const std::uint64_t nPixelBytes = static_cast<std::uint64_t>(bitmap.nStride) * static_cast<std::uint64_t>(bitmap.nHeight);
    // The margin of 2048 covers the largest header block, 1078 bytes, so the file size fits too.
    if (nPixelBytes > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max()) - 2048)
        return false;
    const std::vector<unsigned char> headers = MakeHeaders(bitmap, static_cast<std::uint32_t>(nPixelBytes));

    // fclose also closes its descriptor, so the stream gets a duplicate and the caller's nFd stays
    // open.
    const int nOwnFd = dup(nFd);
    std::FILE* pFile = nOwnFd >= 0 ? fdopen(nOwnFd, "wb") : nullptr;
    if (pFile == nullptr)
    {
        if (nOwnFd >= 0)
            close(nOwnFd);
        return false;
    }
    bool bOk = std::fwrite(headers.data(), 1, headers.size(), pFile) == headers.size();
    const auto nRowBytes = static_cast<std::size_t>(bitmap.nStride);
    for (int nRow = bitmap.nHeight - 1; bOk && nRow >= 0; --nRow)
        bOk = std::fwrite(bitmap.Row(nRow), 1, nRowBytes, pFile) == nRowBytes;
    // fclose comes first so that it runs even after a failed write; it also flushes the buffer,
    // and an error there counts as failure.
    return std::fclose(pFile) == 0 && bOk;
}
