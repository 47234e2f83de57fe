#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Independent readers for the files the image library writes: the codec libraries' own
// decoders, and a header parser for BMP.

enum class FileFormat
{
    Jpeg,
    Tiff,
    Gif,
    Bmp,
};

struct Rgb
{
    int red = 0;
    int green = 0;
    int blue = 0;
};

struct DecodedImage
{
    FileFormat format = FileFormat::Bmp;
    int nWidth = 0;
    int nHeight = 0;
    double dXDpi = 0; // 0 when the file holds no resolution
    double dYDpi = 0;
    int nCompression = 0;           // TIFF compression tag or BMP compression field
    int nBitCount = 0;              // bits per pixel as stored
    std::vector<int> luminanceQuant; // JPEG: the first quantisation table, natural order
    std::vector<Rgb> pixels;         // top row first

    const Rgb& At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * nWidth + x]; }
};

// The format by the file's first bytes, nothing for a missing file or an unknown format.
std::optional<FileFormat> SniffFormat(const std::string& path);

// Decodes the whole file; nothing when it cannot be read.
std::optional<DecodedImage> ReadImageFile(const std::string& path);

// The luminance quantisation table libjpeg makes for a quality on its 0..100 scale.
std::vector<int> ReferenceLuminanceQuant(int nQuality);
