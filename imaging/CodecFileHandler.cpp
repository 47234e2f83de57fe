/*
 * Saves an image in one pass: it checks the pixel format, describes the pixels as a CodecBitmap,
 * picks an encoder and its single parameter, and lets the encoder write into a staged file that is
 * committed only on success. Bilevel images go through an inverted copy, the others are read in
 * place. Each outcome passes through Fail, which records the error and produces the return value.
 */
#include "CodecFileHandler.h"

#include "RasterImage.h"
#include "ImageEncoders.h"
#include "StagedFile.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <optional>
#include <string_view>
#include <vector>

namespace {

struct ExtensionMimeType
{
    std::string_view extension;
    std::string_view mimeType;
};

// Keys are three lower-case letters because only the path's last three characters are compared.
// "scan.TIF" is found, while "scan.tiff" ends in "iff" and is not.
constexpr std::array<ExtensionMimeType, 4> kExtensionTable{{
    {"jpg", "image/jpeg"},
    {"tif", "image/tiff"},
    {"bmp", "image/bmp"},
    {"gif", "image/gif"},
}};

constexpr std::string_view kJpegMimeType = "image/jpeg";

std::optional<PixelFormat> PixelFormatFor(int nBitCount)
{
    switch (nBitCount)
    {
    case 1: return PixelFormat::Indexed1;
    case 8: return PixelFormat::Indexed8;
    case 24: return PixelFormat::Bgr24;
    default: return std::nullopt;
    }
}

// MIME type for the path's last three characters, compared without regard to case.
std::optional<std::string_view> MimeTypeForPath(const std::string& path)
{
    if (path.size() < 3)
        return std::nullopt;
    std::string extension = path.substr(path.size() - 3);
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (const ExtensionMimeType& entry : kExtensionTable)
    {
        if (entry.extension == extension)
            return entry.mimeType;
    }
    return std::nullopt;
}

// The one parameter for a bit count of 1, 8 or 24.
EncoderParameters BuildEncoderParameters(int nBitCount, SaveFlags flags)
{
    const std::uint32_t nKind = SaveFlagsKind(flags);
    const auto nLevel = static_cast<std::int32_t>(SaveFlagsLevel(flags));
    const auto compression = [](std::int32_t nValue) {
        return EncoderParameter{EncoderParameterKind::EncoderCompression, nValue};
    };
    // The kind is tested before the bit count, so a lossy request on a 1-bit image also yields a
    // quality parameter.
    if (nKind == SaveFlagsKindLossy)
        return EncoderParameter{EncoderParameterKind::EncoderQuality, nLevel};
    if (nKind != SaveFlagsKindCompression)
        return compression(CompressionNone);
    // The level selects a method here, not a strength: 3 gives CCITT4 and 9 gives CCITT3. Level 2
    // means LZW only for 8 and 24 bits; a 1-bit image gets no compression with it.
    if (nBitCount == 1)
    {
        if (nLevel == 3)
            return compression(CompressionCCITT4);
        if (nLevel == 9)
            return compression(CompressionCCITT3);
        return compression(CompressionNone);
    }
    return compression(nLevel == 2 ? CompressionLZW : CompressionNone);
}

// 0 when the file was written, and savedPath its name; else the errno of the step that failed
// (EIO when the encoder failed without one).
int Encode(const ImageCodecInfo& encoder, const CodecBitmap& bitmap, const EncoderParameters& parameters,
           const std::string& path, std::string& savedPath)
{
    CStagedFile file(path);
    // Cleared so that a value left by an earlier call is not reported as the reason for this
    // failure.
    errno = 0;
    // The order matters: each step runs only if the one before it succeeded, so a half-encoded
    // file is never committed.
    if (file.Open() && encoder.pfnEncode(bitmap, parameters, file.GetDescriptor()) && file.Commit()) {
        savedPath = file.GetPath();
        return 0;
    }
    // Taken before the staged file removes its temporary file.
    return errno != 0 ? errno : EIO;
}

} // namespace

int CCodecFileHandler::Save(const CRasterImage& image, const std::string& path, SaveFlags flags, std::string& savedPath)
{
    savedPath.clear();
    const std::optional<PixelFormat> format = PixelFormatFor(image.GetBitCount());
    if (!format || image.IsEmpty())
        return Fail(EINVAL);

    // A set bit is black in the image but index 1 (white) in the encoders' bilevel palette:
    // encode an inverted copy.
    std::vector<unsigned char> invertedBits;
    const unsigned char* pScan0 = image.GetBits();
    if (*format == PixelFormat::Indexed1)
    {
        // Whole rows including their padding are complemented; a byte 0xF0 becomes 0x0F. The
        // vector is declared outside the block because pScan0 points into it until encoding ends.
        const std::size_t nBytes = static_cast<std::size_t>(image.GetStride()) * static_cast<std::size_t>(image.GetHeight());
        invertedBits.resize(nBytes);
        std::transform(pScan0, pScan0 + nBytes, invertedBits.begin(),
                       [](unsigned char byte) { return static_cast<unsigned char>(~byte); });
        pScan0 = invertedBits.data();
    }

    CodecBitmap bitmap;
    bitmap.nWidth = image.GetWidth();
    bitmap.nHeight = image.GetHeight();
    bitmap.nStride = image.GetStride();
    bitmap.format = *format;
    bitmap.pScan0 = pScan0;
    bitmap.fXDpi = static_cast<float>(image.GetXDpi());
    bitmap.fYDpi = static_cast<float>(image.GetYDpi());

    ImageCodecInfo encoder;
    // Stays negative when the path's ending is unknown, which leads to ENOTSUP unless JPEG is
    // forced below.
    int nEncoder = -1;
    if (const std::optional<std::string_view> mimeType = MimeTypeForPath(path))
        nEncoder = GetEncoderClsid(*mimeType, encoder);

    const EncoderParameters parameters = BuildEncoderParameters(image.GetBitCount(), flags);
    // Comes after the lookup by path so that it overrides it: a lossy 24-bit save to "a.bmp" holds
    // JPEG data, and the path is passed on unchanged.
    if ((image.Is8Bit() || image.Is24Bit()) && SaveFlagsKind(flags) == SaveFlagsKindLossy)
        nEncoder = GetEncoderClsid(kJpegMimeType, encoder);

    if (nEncoder < 0)
        return Fail(ENOTSUP);
    return Fail(Encode(encoder, bitmap, parameters, path, savedPath));
}

// Also called on success: code 0 clears the stored error and returns 1, any other code returns 0.
int CCodecFileHandler::Fail(int nCode)
{
    m_lastError.nCode = nCode;
    m_lastError.strText = nCode != 0 ? std::strerror(nCode) : std::string();
    return nCode == 0 ? 1 : 0;
}
