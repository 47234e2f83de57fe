#include "JpegEncoder.h"

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <unistd.h>
#include <vector>

#include <jpeglib.h>

namespace {

struct JpegErrorManager
{
    jpeg_error_mgr manager;
    std::jmp_buf jumpBuffer;
};

// The library's default ends the process on an error; return to the encoder instead.
[[noreturn]] void OnJpegError(j_common_ptr pInfo)
{
    std::longjmp(reinterpret_cast<JpegErrorManager*>(pInfo->err)->jumpBuffer, 1);
}

// Failures are reported through the result, not on the console.
void OnJpegMessage(j_common_ptr)
{
}

// JFIF density: dots per inch when both resolutions fit its 16-bit fields, else a plain 1:1
// aspect ratio.
void SetDensity(jpeg_compress_struct& info, float fXDpi, float fYDpi)
{
    const long nXDpi = std::lround(fXDpi);
    const long nYDpi = std::lround(fYDpi);
    const bool bFits = nXDpi >= 1 && nXDpi <= 65535 && nYDpi >= 1 && nYDpi <= 65535;
    info.density_unit = bFits ? 1 : 0;
    info.X_density = static_cast<UINT16>(bFits ? nXDpi : 1);
    info.Y_density = static_cast<UINT16>(bFits ? nYDpi : 1);
}

} // namespace

bool EncodeJpeg(const CodecBitmap& bitmap, const EncoderParameters& parameters, int nFd)
{
    const int nOwnFd = dup(nFd);
    std::FILE* pFile = nOwnFd >= 0 ? fdopen(nOwnFd, "wb") : nullptr;
    if (pFile == nullptr)
    {
        if (nOwnFd >= 0)
            close(nOwnFd);
        return false;
    }
    // 1-bit rows are widened to grey bytes; the other formats go to the library as they are.
    std::vector<JSAMPLE> greyRow(bitmap.format == PixelFormat::Indexed1 ? bitmap.nWidth : 0);

    jpeg_compress_struct info{};
    JpegErrorManager errors{};
    info.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = OnJpegError;
    errors.manager.output_message = OnJpegMessage;
    if (setjmp(errors.jumpBuffer))
    {
        jpeg_destroy_compress(&info);
        std::fclose(pFile);
        return false;
    }

    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, pFile);
    info.image_width = static_cast<JDIMENSION>(bitmap.nWidth);
    info.image_height = static_cast<JDIMENSION>(bitmap.nHeight);
    const bool bColour = bitmap.format == PixelFormat::Bgr24;
    info.input_components = bColour ? 3 : 1;
    info.in_color_space = bColour ? JCS_EXT_BGR : JCS_GRAYSCALE;
    jpeg_set_defaults(&info);
    if (parameters && parameters->kind == EncoderParameterKind::EncoderQuality)
        jpeg_set_quality(&info, std::clamp(parameters->lValue, 0, 100), TRUE);
    SetDensity(info, bitmap.fXDpi, bitmap.fYDpi);

    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height)
    {
        const unsigned char* pRow = bitmap.Row(static_cast<int>(info.next_scanline));
        JSAMPROW pSamples = const_cast<JSAMPROW>(pRow); // the library only reads input rows
        if (bitmap.format == PixelFormat::Indexed1)
        {
            ExpandBilevelRow(pRow, bitmap.nWidth, greyRow.data(), 0, 255);
            pSamples = greyRow.data();
        }
        jpeg_write_scanlines(&info, &pSamples, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return std::fclose(pFile) == 0;
}
