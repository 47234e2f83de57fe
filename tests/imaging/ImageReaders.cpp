/*
 * Reads JPEG, TIFF, GIF and BMP files back into one common form: RGB pixels with the top row
 * first, plus what the file says of its size, bit depth and, depending on the format, resolution,
 * compression and quantisation. ReadImageFile chooses the reader by the file's first bytes, not by
 * its name, and the reader then opens the file anew. JPEG, TIFF and GIF are decoded by libjpeg,
 * libtiff and giflib, BMP by hand. Input that a reader turns down gives an empty optional.
 * ReferenceLuminanceQuant supplies libjpeg's table for a quality, to compare with the one read
 * from a file.
 */
#include "ImageReaders.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

#include <gif_lib.h>
#include <jpeglib.h>
#include <tiffio.h>

namespace {

// libjpeg hands its callbacks only a pointer to the jpeg_error_mgr. That member must stay first,
// so that the pointer can be cast back to the whole struct and the jump buffer reached.
struct JpegErrorManager
{
    jpeg_error_mgr manager;
    std::jmp_buf jumpBuffer;
};

// Takes the place of libjpeg's default handler, which ends the process. It must not return to the
// library, so it jumps back to the setjmp in ReadJpeg, which has to be still running.
[[noreturn]] void OnJpegError(j_common_ptr pInfo)
{
    std::longjmp(reinterpret_cast<JpegErrorManager*>(pInfo->err)->jumpBuffer, 1);
}

// Empty on purpose: the default would print the library's messages to stderr.
void OnJpegMessage(j_common_ptr)
{
}

// Unit 1 is dots per inch and 2 dots per centimetre, so 118 per centimetre gives 118 × 2.54 =
// 299.72. Any other unit states only the pixels' shape and gives 0.
double JpegDpi(int nUnit, int nDensity)
{
    if (nUnit == 1)
        return nDensity;
    if (nUnit == 2)
        return nDensity * 2.54;
    return 0;
}

std::optional<DecodedImage> ReadJpeg(const std::string& path)
{
    std::FILE* pFile = std::fopen(path.c_str(), "rb");
    if (pFile == nullptr)
        return std::nullopt;
    DecodedImage image;
    image.format = FileFormat::Jpeg;
    // Declared before setjmp, like the image, so that a jump back passes over no object with a
    // destructor.
    std::vector<JSAMPLE> row;

    // Zeroed so that the destroy call in the error branch also works when creating the
    // decompressor is what failed.
    jpeg_decompress_struct info{};
    JpegErrorManager errors{};
    // Fills in all the default handlers, so the two replacements have to come after it.
    info.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = OnJpegError;
    errors.manager.output_message = OnJpegMessage;
    // Returns 0 at first and 1 after a jump from OnJpegError. It must stand before the first
    // library call that can fail, and this branch then releases what the normal path would have.
    if (setjmp(errors.jumpBuffer))
    {
        jpeg_destroy_decompress(&info);
        std::fclose(pFile);
        return std::nullopt;
    }
    jpeg_create_decompress(&info);
    jpeg_stdio_src(&info, pFile);
    jpeg_read_header(&info, TRUE);
    // Taken from the file's own components, so a grey JPEG reports 8 although its pixels are
    // delivered as RGB.
    image.nBitCount = 8 * info.num_components;
    if (info.saw_JFIF_marker)
    {
        image.dXDpi = JpegDpi(info.density_unit, info.X_density);
        image.dYDpi = JpegDpi(info.density_unit, info.Y_density);
    }
    // Copied as libjpeg holds it, in the same order as ReferenceLuminanceQuant returns, so the two
    // can be compared entry by entry.
    if (info.quant_tbl_ptrs[0] != nullptr)
        image.luminanceQuant.assign(info.quant_tbl_ptrs[0]->quantval, info.quant_tbl_ptrs[0]->quantval + DCTSIZE2);
    // Output settings count only between reading the header and starting the decompression. RGB
    // output makes the row length below 3 bytes per pixel for grey files too.
    info.out_color_space = JCS_RGB;
    info.do_fancy_upsampling = FALSE; // keeps colour edges sharp: tolerances need not cover smoothing
    jpeg_start_decompress(&info);
    image.nWidth = static_cast<int>(info.output_width);
    image.nHeight = static_cast<int>(info.output_height);
    row.resize(3 * static_cast<std::size_t>(info.output_width));
    while (info.output_scanline < info.output_height)
    {
        JSAMPROW pRow = row.data();
        jpeg_read_scanlines(&info, &pRow, 1);
        for (std::size_t i = 0; i < row.size(); i += 3)
            image.pixels.push_back({row[i], row[i + 1], row[i + 2]});
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    std::fclose(pFile);
    return image;
}

std::optional<DecodedImage> ReadTiff(const std::string& path)
{
    TIFF* pTiff = TIFFOpen(path.c_str(), "r");
    if (pTiff == nullptr)
        return std::nullopt;
    DecodedImage image;
    image.format = FileFormat::Tiff;
    uint32_t nWidth = 0;
    uint32_t nHeight = 0;
    uint16_t nCompression = 0;
    uint16_t nBits = 0;
    uint16_t nSamples = 1;
    uint16_t nUnit = RESUNIT_INCH;
    float fXRes = 0;
    float fYRes = 0;
    TIFFGetField(pTiff, TIFFTAG_IMAGEWIDTH, &nWidth);
    TIFFGetField(pTiff, TIFFTAG_IMAGELENGTH, &nHeight);
    TIFFGetField(pTiff, TIFFTAG_COMPRESSION, &nCompression);
    // The defaulted calls supply the format's standard value where the tag is missing, such as 1
    // bit per sample.
    TIFFGetFieldDefaulted(pTiff, TIFFTAG_BITSPERSAMPLE, &nBits);
    TIFFGetFieldDefaulted(pTiff, TIFFTAG_SAMPLESPERPIXEL, &nSamples);
    TIFFGetFieldDefaulted(pTiff, TIFFTAG_RESOLUTIONUNIT, &nUnit);
    // Taken only when both values are present and the unit is the inch; otherwise the DPI fields
    // keep their initial values.
    if (TIFFGetField(pTiff, TIFFTAG_XRESOLUTION, &fXRes) && TIFFGetField(pTiff, TIFFTAG_YRESOLUTION, &fYRes)
        && nUnit == RESUNIT_INCH)
    {
        image.dXDpi = fXRes;
        image.dYDpi = fYRes;
    }
    image.nWidth = static_cast<int>(nWidth);
    image.nHeight = static_cast<int>(nHeight);
    image.nCompression = nCompression;
    image.nBitCount = nBits * nSamples;

    // Widened before multiplying, so that the pixel count is not cut to 32 bits.
    std::vector<uint32_t> rgba(static_cast<std::size_t>(nWidth) * nHeight);
    // libtiff converts the file's layout to packed RGBA with the first row at the top. The final 0
    // tells it to carry on past errors in the data.
    const bool bRead = TIFFReadRGBAImageOriented(pTiff, nWidth, nHeight, rgba.data(), ORIENTATION_TOPLEFT, 0);
    TIFFClose(pTiff);
    if (!bRead)
        return std::nullopt;
    for (uint32_t pixel : rgba)
        image.pixels.push_back({static_cast<int>(TIFFGetR(pixel)), static_cast<int>(TIFFGetG(pixel)),
                                static_cast<int>(TIFFGetB(pixel))});
    return image;
}

std::optional<DecodedImage> ReadGif(const std::string& path)
{
    int nError = 0;
    GifFileType* pGif = DGifOpenFileName(path.c_str(), &nError);
    if (pGif == nullptr)
        return std::nullopt;
    std::optional<DecodedImage> result;
    // DGifSlurp reads the whole file at once. Only a file with exactly one picture is taken, so an
    // animation gives an empty result.
    if (DGifSlurp(pGif) == GIF_OK && pGif->ImageCount == 1)
    {
        const SavedImage& saved = pGif->SavedImages[0];
        // A picture's own colour map goes before the one shared by the whole file; with neither,
        // the file is turned down.
        const ColorMapObject* pMap = saved.ImageDesc.ColorMap ? saved.ImageDesc.ColorMap : pGif->SColorMap;
        DecodedImage image;
        image.format = FileFormat::Gif;
        image.nWidth = saved.ImageDesc.Width;
        image.nHeight = saved.ImageDesc.Height;
        image.nBitCount = pMap ? pMap->BitsPerPixel : 0;
        bool bValid = pMap != nullptr;
        for (int i = 0; bValid && i < image.nWidth * image.nHeight; ++i)
        {
            const int nIndex = saved.RasterBits[i];
            // An index beyond the map ends the loop, and the pixels gathered so far are dropped.
            bValid = nIndex < pMap->ColorCount;
            if (bValid)
            {
                const GifColorType& colour = pMap->Colors[nIndex];
                image.pixels.push_back({colour.Red, colour.Green, colour.Blue});
            }
        }
        if (bValid)
            result = image;
    }
    // Frees the raster and the maps, so the colours must have been copied by now. Good and bad
    // files both pass through here.
    DGifCloseFile(pGif, &nError);
    return result;
}

// Builds the value from the highest byte down: 0x28, 0x01 gives 0x01, then 0x0128 = 296. Nothing
// is checked, so the caller must make sure the bytes exist; nCount is at most 4.
std::uint32_t LittleEndian(const std::vector<unsigned char>& bytes, std::size_t nOffset, int nCount)
{
    std::uint32_t nValue = 0;
    for (int i = nCount - 1; i >= 0; --i)
        nValue = (nValue << 8) | bytes[nOffset + static_cast<std::size_t>(i)];
    return nValue;
}

std::optional<DecodedImage> ReadBmp(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // 54 bytes are the 14-byte file header plus the 40-byte info header. The length is tested
    // first because the reads after it rely on it. The size in the header must match the file
    // exactly.
    if (bytes.size() < 54 || LittleEndian(bytes, 2, 4) != bytes.size() || LittleEndian(bytes, 14, 4) != 40)
        return std::nullopt;
    DecodedImage image;
    image.format = FileFormat::Bmp;
    const std::uint32_t nPixelOffset = LittleEndian(bytes, 10, 4);
    image.nWidth = static_cast<std::int32_t>(LittleEndian(bytes, 18, 4));
    const auto nStoredHeight = static_cast<std::int32_t>(LittleEndian(bytes, 22, 4));
    image.nHeight = nStoredHeight < 0 ? -nStoredHeight : nStoredHeight;
    image.nBitCount = static_cast<int>(LittleEndian(bytes, 28, 2));
    image.nCompression = static_cast<int>(LittleEndian(bytes, 30, 4));
    // BMP stores pixels per metre: 11811 × 0.0254 gives 299.9994 DPI.
    image.dXDpi = static_cast<std::int32_t>(LittleEndian(bytes, 38, 4)) * 0.0254;
    image.dYDpi = static_cast<std::int32_t>(LittleEndian(bytes, 42, 4)) * 0.0254;
    // A count of 0 stands for the full palette, 256 colours at 8 bits or 2 at 1 bit.
    std::uint32_t nColours = LittleEndian(bytes, 46, 4);
    if (nColours == 0 && image.nBitCount <= 8)
        nColours = 1u << image.nBitCount;

    // Rows are padded to whole 4-byte groups: 385 pixels of 24 bits are 9240 bits, and (9240 + 31)
    // / 32 × 4 = 1156 bytes.
    const std::size_t nStride = (static_cast<std::size_t>(image.nBitCount) * image.nWidth + 31) / 32 * 4;
    // Only uncompressed files are read. The palette must end before the pixels begin and the last
    // row must lie within the file, as the loops below read without further checks.
    if (image.nCompression != 0 || 54 + 4 * nColours > nPixelOffset
        || nPixelOffset + nStride * image.nHeight > bytes.size())
        return std::nullopt;
    for (int y = 0; y < image.nHeight; ++y)
    {
        // A positive height stores the bottom row first.
        const int nStoredRow = nStoredHeight > 0 ? image.nHeight - 1 - y : y;
        const unsigned char* pRow = bytes.data() + nPixelOffset + nStride * nStoredRow;
        for (int x = 0; x < image.nWidth; ++x)
        {
            if (image.nBitCount == 24)
            {
                // The file stores blue, green, red, hence the reversed order.
                image.pixels.push_back({pRow[3 * x + 2], pRow[3 * x + 1], pRow[3 * x]});
                continue;
            }
            // At 1 bit the leftmost pixel is the highest bit: x = 10 is in byte 1, shifted right
            // by 7 - 2 = 5.
            const unsigned nIndex = image.nBitCount == 8 ? pRow[x] : (pRow[x / 8] >> (7 - x % 8)) & 1u;
            if (nIndex >= nColours)
                return std::nullopt;
            // Palette entries follow the headers, 4 bytes each: blue, green, red and one unused.
            const unsigned char* pEntry = bytes.data() + 54 + 4 * nIndex;
            image.pixels.push_back({pEntry[2], pEntry[1], pEntry[0]});
        }
    }
    return image;
}

} // namespace

std::optional<FileFormat> SniffFormat(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    unsigned char magic[4] = {};
    // A file shorter than four bytes has no format.
    if (!file.read(reinterpret_cast<char*>(magic), sizeof magic))
        return std::nullopt;
    // Only three bytes are compared, as the fourth depends on which marker comes next.
    if (magic[0] == 0xFF && magic[1] == 0xD8 && magic[2] == 0xFF)
        return FileFormat::Jpeg;
    // The two byte orders of TIFF. Both signatures contain a zero byte, so a string comparison
    // would stop too early.
    if (std::memcmp(magic, "II*\0", 4) == 0 || std::memcmp(magic, "MM\0*", 4) == 0)
        return FileFormat::Tiff;
    if (std::memcmp(magic, "GIF8", 4) == 0)
        return FileFormat::Gif;
    if (magic[0] == 'B' && magic[1] == 'M')
        return FileFormat::Bmp;
    return std::nullopt;
}

std::optional<DecodedImage> ReadImageFile(const std::string& path)
{
    const std::optional<FileFormat> format = SniffFormat(path);
    if (!format)
        return std::nullopt;
    switch (*format)
    {
    case FileFormat::Jpeg: return ReadJpeg(path);
    case FileFormat::Tiff: return ReadTiff(path);
    case FileFormat::Gif: return ReadGif(path);
    case FileFormat::Bmp: return ReadBmp(path);
    }
    return std::nullopt;
}

// Only the setup of a compressor is run and nothing is compressed, so no output is needed.
std::vector<int> ReferenceLuminanceQuant(int nQuality)
{
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    // The colour space has to be set before jpeg_set_defaults, which derives its settings from it.
    info.in_color_space = JCS_RGB;
    info.input_components = 3;
    jpeg_set_defaults(&info);
    // Must follow jpeg_set_defaults, which sets a quality of its own. TRUE limits the entries to
    // 255, as baseline JPEG requires.
    jpeg_set_quality(&info, nQuality, TRUE);
    // Copied out before the destroy call, which frees the table.
    std::vector<int> table(info.quant_tbl_ptrs[0]->quantval, info.quant_tbl_ptrs[0]->quantval + DCTSIZE2);
    jpeg_destroy_compress(&info);
    return table;
}
