#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

// The contract between the file handler and the encoders of the installed formats.

enum class PixelFormat
{
    Indexed1, // 1 bit per pixel, leftmost pixel in the most significant bit
    Indexed8, // 1 byte per pixel
    Bgr24,    // 3 bytes per pixel: blue, green, red
};

// The pixels an encoder writes, top row first. Indexed bitmaps are grey: their palette runs
// evenly from black at index 0 to white at the highest index (0 black and 1 white for 1 bit,
// the grey level itself for 8 bits).
struct CodecBitmap
{
    int nWidth = 0;
    int nHeight = 0;
    int nStride = 0;
    PixelFormat format = PixelFormat::Bgr24;
    const unsigned char* pScan0 = nullptr;
    float fXDpi = 0;
    float fYDpi = 0;

    const unsigned char* Row(int nRow) const
    {
        return pScan0 + static_cast<std::ptrdiff_t>(nStride) * nRow;
    }
};

enum class EncoderParameterKind
{
    EncoderQuality,
    EncoderCompression,
};

// Values of the EncoderCompression parameter.
enum EncoderCompressionValue : std::int32_t
{
    CompressionLZW = 2,
    CompressionCCITT3 = 3,
    CompressionCCITT4 = 4,
    CompressionNone = 6,
};

struct EncoderParameter
{
    EncoderParameterKind kind;
    std::int32_t lValue;
};

// Either no parameter list or a list of exactly one parameter. An encoder uses the parameter
// that applies to its format and its own default otherwise.
using EncoderParameters = std::optional<EncoderParameter>;

// Writes a complete file of the encoder's format to the open, empty file nFd, which it does
// not close. Returns false when the file could not be written completely.
using ImageEncodeProc = bool (*)(const CodecBitmap& bitmap, const EncoderParameters& parameters, int nFd);

struct ImageCodecInfo
{
    std::string_view mimeType;
    ImageEncodeProc pfnEncode = nullptr;
};

// Unpacks a 1-bit row into one byte per pixel: cleared bits become clearValue, set bits
// setValue.
void ExpandBilevelRow(const unsigned char* pRow, int nWidth, unsigned char* pOut,
                      unsigned char clearValue, unsigned char setValue);
