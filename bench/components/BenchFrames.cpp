/*
 * Builds the synthetic BGR input frame for the benchmarks; the caller owns the returned buffer.
 */
#include "BenchFrames.h"

#include <gst/video/video.h>

GstBuffer* NewDetailedFrame(int nWidth, int nHeight)
{
    GstVideoInfo info;
    gst_video_info_set_format(&info, GST_VIDEO_FORMAT_BGR, nWidth, nHeight);
    GstBuffer* pBuffer = gst_buffer_new_allocate(nullptr, GST_VIDEO_INFO_SIZE(&info), nullptr);
    GstMapInfo map;
    gst_buffer_map(pBuffer, &map, GST_MAP_WRITE);
    // Keeps bits 24 to 31 of the product: bytes 1 and 2 become 158 and 60.
    for (gsize i = 0; i < map.size; ++i)
        map.data[i] = static_cast<guint8>((i * 2654435761u) >> 24);
    gst_buffer_unmap(pBuffer, &map);
    return pBuffer;
}
