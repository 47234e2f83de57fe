/*
 * Turns a pending frame into the picture to keep, and copies a BGR frame into a QImage.
 * FinishFrame() applies up to two steps, the output table and then the zoom, each drawn by Drawn()
 * into a new buffer, so the input's pixels are never changed. The result of one step is the source
 * of the next, and the last one is wrapped in a new sample with the input's caps, segment and
 * times. A failure in either step gives a null sample rather than a half-finished picture.
 */
#include "FinishedFrame.h"

#include "LevelTableMeta.h"
#include "ZoomScaler.h"

#include <gst/video/video.h>

#include <algorithm>
#include <functional>
#include <optional>

namespace
{
using CDraw = std::function<void(const GstVideoFrame& source, GstVideoFrame& target)>;

// A buffer mapped as a video frame for as long as this lives.
class CMappedFrame
{
public:
    CMappedFrame(const GstVideoInfo& info, GstBuffer* pBuffer, GstMapFlags flags)
        : m_bMapped(gst_video_frame_map(&m_frame, &info, pBuffer, flags) != FALSE)
    {
    }
    ~CMappedFrame()
    {
        if (m_bMapped)
            gst_video_frame_unmap(&m_frame);
    }
    // A copy would unmap the same frame a second time.
    CMappedFrame(const CMappedFrame&) = delete;
    CMappedFrame& operator=(const CMappedFrame&) = delete;

    explicit operator bool() const { return m_bMapped; }
    GstVideoFrame& Get() { return m_frame; }

private:
    // Must stay declared before m_bMapped: members are initialised in this order, and the mapping
    // that sets m_bMapped fills m_frame, which must not be cleared afterwards.
    GstVideoFrame m_frame{};
    bool m_bMapped;
};

// A new frame of the same layout drawn from pSource; null when memory or mapping failed.
CGstBufferPtr Drawn(const GstVideoInfo& info, GstBuffer* pSource, const CDraw& draw)
{
    // Declared before the two mappings, so that on every return they are undone while the buffer
    // still exists.
    CGstBufferPtr pTarget(gst_buffer_new_allocate(nullptr, GST_VIDEO_INFO_SIZE(&info), nullptr));
    if (!pTarget)
        return {};
    CMappedFrame source(info, pSource, GST_MAP_READ);
    CMappedFrame target(info, pTarget.get(), GST_MAP_WRITE);
    if (!source || !target)
        return {};
    draw(source.Get(), target.Get());
    return pTarget;
}

// table[blue] into the three bytes of every pixel; a black-and-white table's black and white
// in the pair's colours.
void ApplyTable(const GstVideoFrame& source, GstVideoFrame& target, const OutputLevelTable& table,
                const CColourPair& pair)
{
    // A table with only 0 and 255 counts as black-and-white, even if it holds just one of them;
    // any other table gives grey levels and ignores the pair.
    const bool bBinary = std::all_of(table.begin(), table.end(), [](std::uint8_t v) { return v == 0 || v == 255; });
    // Blue, green and red of each output level.
    std::uint8_t channels[3][256];
    for (int v = 0; v < 256; ++v)
    {
        // With yellow text on blue paper, an input whose level is 0 gets the bytes 00 FF FF and
        // one whose level is 255 gets A0 00 00, in blue, green, red order.
        const std::uint8_t level = table[static_cast<size_t>(v)];
        const QRgb colour = level ? pair.paper : pair.text;
        channels[0][v] = bBinary ? static_cast<std::uint8_t>(qBlue(colour)) : level;
        channels[1][v] = bBinary ? static_cast<std::uint8_t>(qGreen(colour)) : level;
        channels[2][v] = bBinary ? static_cast<std::uint8_t>(qRed(colour)) : level;
    }
    const int nWidth = GST_VIDEO_FRAME_WIDTH(&source);
    const int nHeight = GST_VIDEO_FRAME_HEIGHT(&source);
    for (int y = 0; y < nHeight; ++y)
    {
        // Rows are found by each frame's own stride, as they can end in padding: five BGR pixels
        // take 15 bytes, but GStreamer's default row is 16.
        const auto* pIn = static_cast<const std::uint8_t*>(GST_VIDEO_FRAME_PLANE_DATA(&source, 0))
                          + static_cast<long>(y) * GST_VIDEO_FRAME_PLANE_STRIDE(&source, 0);
        auto* pOut = static_cast<std::uint8_t*>(GST_VIDEO_FRAME_PLANE_DATA(&target, 0))
                     + static_cast<long>(y) * GST_VIDEO_FRAME_PLANE_STRIDE(&target, 0);
        for (int x = 0; x < nWidth; ++x, pIn += 3, pOut += 3)
        {
            // Blue alone selects the level; the input's green and red have no effect.
            const std::uint8_t blue = pIn[0];
            pOut[0] = channels[0][blue];
            pOut[1] = channels[1][blue];
            pOut[2] = channels[2][blue];
        }
    }
}

void Zoom(const GstVideoFrame& source, GstVideoFrame& target, const CZoomView& view)
{
    CZoomScaler scaler;
    scaler.Prepare(GST_VIDEO_FRAME_WIDTH(&source), GST_VIDEO_FRAME_HEIGHT(&source), view);
    scaler.Scale(static_cast<const std::uint8_t*>(GST_VIDEO_FRAME_PLANE_DATA(&source, 0)),
                 GST_VIDEO_FRAME_PLANE_STRIDE(&source, 0),
                 static_cast<std::uint8_t*>(GST_VIDEO_FRAME_PLANE_DATA(&target, 0)),
                 GST_VIDEO_FRAME_PLANE_STRIDE(&target, 0));
}
}

CGstSamplePtr FinishFrame(const CPendingFrame& frame)
{
    GstSample* pSample = frame.pSample.get();
    if (!pSample)
        return {};
    GstBuffer* const pInput = gst_sample_get_buffer(pSample);
    const std::optional<OutputLevelTable> table = FindLevelTable(pInput);
    const bool bZoom = frame.view.dFactor != 1.0;
    // Returned before the format check, so a frame with nothing to do passes in any format.
    if (!table && !bZoom)
        return CGstSamplePtr(gst_sample_ref(pSample));

    // Both steps work on three bytes per pixel in a single plane, so no other format can be drawn.
    GstVideoInfo info;
    if (!gst_video_info_from_caps(&info, gst_sample_get_caps(pSample)) || GST_VIDEO_INFO_FORMAT(&info) != GST_VIDEO_FORMAT_BGR)
        return {};
    // Only borrows the newest result; pLevels and pZoomed own the buffers and must outlive its
    // use.
    GstBuffer* pFinished = pInput;
    CGstBufferPtr pLevels;
    if (table)
    {
        pLevels = Drawn(info, pFinished, [&table, &frame](const GstVideoFrame& source, GstVideoFrame& target) {
            ApplyTable(source, target, *table, frame.pair);
        });
        if (!pLevels)
            return {};
        pFinished = pLevels.get();
    }
    CGstBufferPtr pZoomed;
    if (bZoom)
    {
        pZoomed = Drawn(info, pFinished, [view = frame.view](const GstVideoFrame& source, GstVideoFrame& target) {
            Zoom(source, target, view);
        });
        if (!pZoomed)
            return {};
        pFinished = pZoomed.get();
    }
    // At least one step has run by now, so this writes to a new buffer, which starts without
    // times, and not to the input. The level table is not carried over, so finishing the result
    // again would not apply it twice.
    GST_BUFFER_PTS(pFinished) = GST_BUFFER_PTS(pInput);
    GST_BUFFER_DURATION(pFinished) = GST_BUFFER_DURATION(pInput);
    // The sample takes its own reference to the buffer, so the local owners may let go on return.
    return CGstSamplePtr(gst_sample_new(pFinished, gst_sample_get_caps(pSample), gst_sample_get_segment(pSample), nullptr));
}

QImage FramePicture(GstSample* pSample)
{
    GstVideoInfo info;
    if (!pSample || !gst_video_info_from_caps(&info, gst_sample_get_caps(pSample))
        || GST_VIDEO_INFO_FORMAT(&info) != GST_VIDEO_FORMAT_BGR)
        return {};
    CMappedFrame mapped(info, gst_sample_get_buffer(pSample), GST_MAP_READ);
    if (!mapped)
        return {};
    const GstVideoFrame& frame = mapped.Get();
    // This QImage only points into the mapped buffer; copy() gives it pixels of its own before the
    // mapping ends with the function.
    return QImage(static_cast<const uchar*>(GST_VIDEO_FRAME_PLANE_DATA(&frame, 0)), GST_VIDEO_FRAME_WIDTH(&frame),
                  GST_VIDEO_FRAME_HEIGHT(&frame), GST_VIDEO_FRAME_PLANE_STRIDE(&frame, 0), QImage::Format_BGR888)
        .copy();
}
