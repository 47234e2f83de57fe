/*
 * Writes a CodecBitmap as a TIFF with one directory through libtiff. EncodeTiff opens a handle on
 * a duplicate descriptor, sets the tags, writes the rows from top to bottom and finishes with the
 * directory. The tags come first because libtiff fixes the row layout from them once image data is
 * written. A failed step skips the later ones, but the handle is still closed.
 */
#include "TiffEncoder.h"

#include <algorithm>
#include <unistd.h>
#include <vector>

#include <tiffio.h>

namespace {

// Failures are reported through the result, not on the console.
int OnTiffMessage(TIFF*, void*, const char*, const char*, va_list)
{
    // Non-zero tells libtiff that the message is dealt with, which keeps its global handlers from
    // printing it.
    return 1;
}

TIFF* OpenTiff(int nFd)
{
    // TIFFClose closes the descriptor of its handle, so libtiff gets a duplicate and the caller
    // keeps nFd.
    const int nOwnFd = dup(nFd);
    if (nOwnFd < 0)
        return nullptr;
    // Handlers set through the options apply to this handle only and leave the process-wide ones
    // alone.
    TIFFOpenOptions* pOptions = TIFFOpenOptionsAlloc();
    TIFF* pTiff = nullptr;
    if (pOptions != nullptr)
    {
        TIFFOpenOptionsSetErrorHandlerExtR(pOptions, OnTiffMessage, nullptr);
        TIFFOpenOptionsSetWarningHandlerExtR(pOptions, OnTiffMessage, nullptr);
        pTiff = TIFFFdOpenExt(nOwnFd, "image", "w", pOptions);
        // The opened handle has taken over the handlers, so the options can go whether or not
        // opening worked.
        TIFFOpenOptionsFree(pOptions);
    }
    // Reached without a handle both when the options could not be allocated and when opening
    // failed; the duplicate is still ours to close then.
    if (pTiff == nullptr)
        close(nOwnFd);
    return pTiff;
}

// No parameter, or one of another kind such as a quality, gives LZW. A compression value without a
// case of its own, CompressionNone included, gives an uncompressed file.
uint16_t CompressionFor(const EncoderParameters& parameters)
{
    if (!parameters || parameters->kind != EncoderParameterKind::EncoderCompression)
        return COMPRESSION_LZW;
    switch (parameters->lValue)
    {
    case CompressionLZW: return COMPRESSION_LZW;
    case CompressionCCITT3: return COMPRESSION_CCITTFAX3;
    case CompressionCCITT4: return COMPRESSION_CCITTFAX4;
    default: return COMPRESSION_NONE;
    }
}

bool WriteTags(TIFF* pTiff, const CodecBitmap& bitmap, uint16_t nCompression)
{
    const bool bColour = bitmap.format == PixelFormat::Bgr24;
    // Bits per sample, not per pixel: a 24-bit pixel is three samples of 8.
    const uint16_t nBits = bitmap.format == PixelFormat::Indexed1 ? 1 : 8;
    // The chain runs left to right and stops at the first refused tag. Rows per strip comes last
    // because TIFFDefaultStripSize works from the row size, which follows from the width and
    // sample tags set before it.
    bool bOk = TIFFSetField(pTiff, TIFFTAG_IMAGEWIDTH, static_cast<uint32_t>(bitmap.nWidth))
        && TIFFSetField(pTiff, TIFFTAG_IMAGELENGTH, static_cast<uint32_t>(bitmap.nHeight))
        && TIFFSetField(pTiff, TIFFTAG_BITSPERSAMPLE, nBits)
        && TIFFSetField(pTiff, TIFFTAG_SAMPLESPERPIXEL, static_cast<uint16_t>(bColour ? 3 : 1))
        && TIFFSetField(pTiff, TIFFTAG_PHOTOMETRIC, bColour ? PHOTOMETRIC_RGB : PHOTOMETRIC_MINISBLACK)
        && TIFFSetField(pTiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG)
        && TIFFSetField(pTiff, TIFFTAG_COMPRESSION, nCompression)
        && TIFFSetField(pTiff, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(pTiff, 0));
    // The resolution tags hold positive values only.
    if (bOk && bitmap.fXDpi > 0 && bitmap.fYDpi > 0)
        bOk = TIFFSetField(pTiff, TIFFTAG_XRESOLUTION, bitmap.fXDpi)
            && TIFFSetField(pTiff, TIFFTAG_YRESOLUTION, bitmap.fYDpi)
            && TIFFSetField(pTiff, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
    return bOk;
}

bool WriteRows(TIFF* pTiff, const CodecBitmap& bitmap)
{
    // TIFF stores red first: colour rows are reordered through a row buffer.
    std::vector<unsigned char> rgbRow(bitmap.format == PixelFormat::Bgr24 ? 3 * static_cast<std::size_t>(bitmap.nWidth) : 0);
    for (int nRow = 0; nRow < bitmap.nHeight; ++nRow)
    {
        const unsigned char* pRow = bitmap.Row(nRow);
        // The buffer has a size for colour bitmaps only; indexed rows go to libtiff straight from
        // the bitmap.
        if (!rgbRow.empty())
        {
            // Swaps the outer bytes of each pixel: blue 10, green 20, red 30 is written as 30, 20,
            // 10.
            for (std::size_t i = 0; i < rgbRow.size(); i += 3)
            {
                rgbRow[i] = pRow[i + 2];
                rgbRow[i + 1] = pRow[i + 1];
                rgbRow[i + 2] = pRow[i];
            }
            pRow = rgbRow.data();
        }
        // Without a predictor libtiff only reads the scanline, although the interface is not const.
        if (TIFFWriteScanline(pTiff, const_cast<unsigned char*>(pRow), static_cast<uint32_t>(nRow), 0) < 0)
            return false;
    }
    return true;
}

} // namespace

bool EncodeTiff(const CodecBitmap& bitmap, const EncoderParameters& parameters, int nFd)
{
    TIFF* pTiff = OpenTiff(nFd);
    if (pTiff == nullptr)
        return false;
    // TIFFClose returns nothing, so the directory is written explicitly here: this also flushes
    // the last strip, and a failure of either still reaches the result.
    const bool bOk = WriteTags(pTiff, bitmap, CompressionFor(parameters))
        && WriteRows(pTiff, bitmap)
        && TIFFWriteDirectory(pTiff);
    TIFFClose(pTiff);
    return bOk;
}
