/*
 * Keeps the fixed table of encoders and searches it from the front by MIME type.
 */
#include "ImageEncoders.h"

#include "BmpEncoder.h"
#include "GifEncoder.h"
#include "JpegEncoder.h"
#include "TiffEncoder.h"

#include <array>

namespace {

// An entry's position is the index GetEncoderClsid returns (image/gif gives 2), so reordering
// changes its results.
constexpr std::array<ImageCodecInfo, 4> kInstalledEncoders{{
    {"image/bmp", EncodeBmp},
    {"image/jpeg", EncodeJpeg},
    {"image/gif", EncodeGif},
    {"image/tiff", EncodeTiff},
}};

} // namespace

int GetEncoderClsid(std::string_view mimeType, ImageCodecInfo& encoder)
{
    for (std::size_t i = 0; i < kInstalledEncoders.size(); ++i)
    {
        if (kInstalledEncoders[i].mimeType == mimeType)
        {
            encoder = kInstalledEncoders[i];
            return static_cast<int>(i);
        }
    }
    // encoder still holds what the caller put there.
    return -1;
}
