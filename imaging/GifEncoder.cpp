/*
 * Writes a CodecBitmap as a single-image GIF through giflib. EncodeGif checks the size and opens
 * giflib on a duplicate descriptor, then WriteImage puts the screen descriptor with the palette,
 * the image descriptor and the rows from top to bottom. MakeColourMap and ToIndices both choose by
 * pixel format and have to agree on what an index means, or the colours come out wrong.
 */
#include "GifEncoder.h"

#include "ColourCube.h"

#include <algorithm>
#include <memory>
#include <unistd.h>
#include <vector>

#include <gif_lib.h>

namespace {

constexpr int nMaxGifSide = 65535;

struct ColourMapDeleter
{
    void operator()(ColorMapObject* pMap) const { GifFreeMapObject(pMap); }
};
using ColourMapPtr = std::unique_ptr<ColorMapObject, ColourMapDeleter>;

// The palette of the bitmap's pixel values; GIF palettes hold a power of two of colours.
ColourMapPtr MakeColourMap(PixelFormat format)
{
    std::vector<GifColorType> colours(format == PixelFormat::Indexed1 ? 2 : 256, GifColorType{0, 0, 0});
    if (format == PixelFormat::Bgr24)
    {
        // Entries from nColours up, if there are any, keep the black fill, so that the size stays
        // a power of two.
        for (int i = 0; i < CColourCube::nColours; ++i)
        {
            const CColourCube::Colour colour = CColourCube::At(i);
            colours[static_cast<std::size_t>(i)] = {colour.red, colour.green, colour.blue};
        }
    }
    else
    {
        const std::size_t nLast = colours.size() - 1;
        for (std::size_t i = 0; i <= nLast; ++i)
        {
            // nLast is 1 or 255: two entries give 0 and 255, while 256 entries give the index
            // itself (128 * 255 / 255 = 128).
            const auto grey = static_cast<GifByteType>(i * 255 / nLast);
            colours[i] = {grey, grey, grey};
        }
    }
    return ColourMapPtr(GifMakeMapObject(static_cast<int>(colours.size()), colours.data()));
}

// One row of palette indices.
void ToIndices(const CodecBitmap& bitmap, int nRow, GifPixelType* pIndices)
{
    const unsigned char* pRow = bitmap.Row(nRow);
    switch (bitmap.format)
    {
    case PixelFormat::Indexed1:
        ExpandBilevelRow(pRow, bitmap.nWidth, pIndices, 0, 1);
        break;
    case PixelFormat::Indexed8:
        std::copy(pRow, pRow + bitmap.nWidth, pIndices);
        break;
    case PixelFormat::Bgr24:
        for (int x = 0; x < bitmap.nWidth; ++x, pRow += 3)
            pIndices[x] = static_cast<GifPixelType>(CColourCube::IndexOf(pRow[2], pRow[1], pRow[0]));
        break;
    }
}

bool WriteImage(GifFileType* pGif, const CodecBitmap& bitmap)
{
    ColourMapPtr pColourMap = MakeColourMap(bitmap.format);
    if (!pColourMap)
        return false;
    // giflib keeps its own copy of the palette, which becomes the global one; the null map in the
    // image descriptor makes the image use it.
    if (EGifPutScreenDesc(pGif, bitmap.nWidth, bitmap.nHeight, pColourMap->BitsPerPixel, 0, pColourMap.get()) == GIF_ERROR
        || EGifPutImageDesc(pGif, 0, 0, bitmap.nWidth, bitmap.nHeight, false, nullptr) == GIF_ERROR)
        return false;
    std::vector<GifPixelType> indices(static_cast<std::size_t>(bitmap.nWidth));
    for (int nRow = 0; nRow < bitmap.nHeight; ++nRow)
    {
        ToIndices(bitmap, nRow, indices.data());
        if (EGifPutLine(pGif, indices.data(), bitmap.nWidth) == GIF_ERROR)
            return false;
    }
    return true;
}

} // namespace

bool EncodeGif(const CodecBitmap& bitmap, const EncoderParameters&, int nFd)
{
    // The screen and image sizes are 16-bit fields.
    if (bitmap.nWidth > nMaxGifSide || bitmap.nHeight > nMaxGifSide)
        return false;
    // EGifCloseFile closes the descriptor it works on, and nFd has to stay open for the caller.
    const int nOwnFd = dup(nFd);
    if (nOwnFd < 0)
        return false;
    int nError = 0;
    GifFileType* pGif = EGifOpenFileHandle(nOwnFd, &nError);
    if (pGif == nullptr)
    {
        close(nOwnFd);
        return false;
    }
    // The result is held back so that the handle is closed after a failed write too.
    const bool bWritten = WriteImage(pGif, bitmap);
    // Closing writes the trailer and closes the duplicate descriptor.
    return EGifCloseFile(pGif, &nError) != GIF_ERROR && bWritten;
}
