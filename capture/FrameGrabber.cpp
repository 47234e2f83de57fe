/*
 * Turns the appsink's BGR samples into pictures the rest of the program can use: DIB blocks or a
 * raster image. Samples come in on a streaming thread through OnNewSample, which puts them in a
 * CFrameStore shared with the grabber; readers take a reference to the newest one and map its
 * buffer just for the copy. Format checks go through VideoInfoOf and row sizes through DibStride,
 * so the size BlockSize reports matches what CopyBlock writes into a large enough block.
 */
#include "FrameGrabber.h"

#include "RasterImage.h"
#include "GLibOwners.h"

#include <gst/app/gstappsink.h>
#include <gst/video/video.h>

#include <algorithm>
#include <cstring>

namespace
{
// What the appsink's streaming-thread callbacks reach. The appsink owns it and frees it
// when the callbacks are replaced or the sink goes, so no callback outlives it.
struct CSinkContext
{
    std::shared_ptr<CFrameStore> pStore;
    std::function<void()> onFrame;
};

GstFlowReturn OnNewSample(GstAppSink* pSink, gpointer pData)
{
    auto* pContext = static_cast<CSinkContext*>(pData);
    GstSample* pSample = gst_app_sink_pull_sample(pSink);
    if (!pSample)
        return GST_FLOW_OK;
    // Put takes over the reference that the pull returned, so nothing is unreffed here. It answers
    // true just for the first frame since the last BeginPaint, which keeps paint requests from
    // piling up.
    if (pContext->pStore->Put(pSample))
        pContext->onFrame();
    return GST_FLOW_OK;
}

void FreeContext(gpointer pData)
{
    delete static_cast<CSinkContext*>(pData);
}

// Rows of a 24-bit DIB are padded to 4 bytes.
long DibStride(int nWidth)
{
    // Rounds up to whole groups of 4 by integer division: 641 pixels give 1923 bytes, and (1923 +
    // 3) / 4 * 4 is 1924; 640 pixels give 1920, which stays.
    return (3L * nWidth + 3) / 4 * 4;
}

bool VideoInfoOf(GstCaps* pCaps, GstVideoInfo& info)
{
    return pCaps && gst_video_info_from_caps(&info, pCaps) && GST_VIDEO_INFO_FORMAT(&info) == GST_VIDEO_FORMAT_BGR;
}
}

CFrameGrabber::CFrameGrabber(std::function<void()> onFrame)
    : m_pSink(MakeElement("appsink", "Sample Grabber")), m_pStore(std::make_shared<CFrameStore>())
{
    if (!m_pSink)
        return;
    const CGstCapsPtr caps(gst_caps_new_simple("video/x-raw", "format", G_TYPE_STRING, "BGR", nullptr));
    // One frame waits at most; the preview paints as soon as a frame arrives instead of
    // holding it to its time stamp, so nothing adds delay after the camera.
    g_object_set(m_pSink.get(), "caps", caps.get(), "max-buffers", 1u, "drop", TRUE, "sync", FALSE, "qos", FALSE,
                 "enable-last-sample", FALSE, "emit-signals", FALSE, nullptr);
    GstAppSinkCallbacks callbacks = {};
    callbacks.new_sample = OnNewSample;
    gst_app_sink_set_callbacks(GST_APP_SINK(m_pSink.get()), &callbacks,
                               new CSinkContext{m_pStore, std::move(onFrame)}, FreeContext);
}

CFrameGrabber::~CFrameGrabber()
{
    if (m_pSink)
    {
        // The element can outlive the grabber through other references. Setting empty callbacks
        // makes the appsink give up the old context through FreeContext, and later samples no
        // longer reach onFrame.
        GstAppSinkCallbacks none = {};
        gst_app_sink_set_callbacks(GST_APP_SINK(m_pSink.get()), &none, nullptr, nullptr);
    }
}

long CFrameGrabber::GetBufferSize() const
{
    return BlockSize(m_pStore->Newest().get());
}

long CFrameGrabber::GetCurrentBuffer(unsigned char* pBlock, long nSize) const
{
    // Newest returns a reference of its own, held until the copy ends, so a frame arriving
    // meanwhile cannot free this one.
    return CopyBlock(m_pStore->Newest().get(), pBlock, nSize);
}

long CFrameGrabber::BlockSize(GstSample* pSample)
{
    GstVideoInfo info;
    if (!pSample || !VideoInfoOf(gst_sample_get_caps(pSample), info))
        return 0;
    return DibStride(GST_VIDEO_INFO_WIDTH(&info)) * GST_VIDEO_INFO_HEIGHT(&info);
}

long CFrameGrabber::CopyBlock(GstSample* pSample, unsigned char* pBlock, long nSize)
{
    GstVideoInfo info;
    if (!pBlock || !pSample || !VideoInfoOf(gst_sample_get_caps(pSample), info))
        return 0;
    GstVideoFrame frame;
    if (!gst_video_frame_map(&frame, &info, gst_sample_get_buffer(pSample), GST_MAP_READ))
        return 0;
    const int nHeight = GST_VIDEO_FRAME_HEIGHT(&frame);
    const long nStride = DibStride(GST_VIDEO_FRAME_WIDTH(&frame));
    const long nRowBytes = 3L * GST_VIDEO_FRAME_WIDTH(&frame);
    const auto* pSource = static_cast<const unsigned char*>(GST_VIDEO_FRAME_PLANE_DATA(&frame, 0));
    const int nSourceStride = GST_VIDEO_FRAME_PLANE_STRIDE(&frame, 0);
    long nWritten = 0;
    // DIB order: the bottom row of the picture comes first.
    for (int nRow = 0; nRow < nHeight && nWritten < nSize; ++nRow)
    {
        // Counts source rows from the end: with 480 rows, nRow 0 reads row 479 and nRow 479 reads
        // row 0. The source stride is GStreamer's and may differ from the DIB stride.
        const unsigned char* pRow = pSource + static_cast<long>(nHeight - 1 - nRow) * nSourceStride;
        unsigned char* pTarget = pBlock + nWritten;
        // Picture bytes and padding are both cut to the room left, so a short block ends mid-row:
        // with 641-pixel rows and nSize 2000, the first row takes 1923 + 1 bytes and the second
        // 76.
        const long nCopy = std::min(nRowBytes, nSize - nWritten);
        std::memcpy(pTarget, pRow, static_cast<size_t>(nCopy));
        const long nPad = std::min(nStride - nRowBytes, nSize - nWritten - nCopy);
        std::memset(pTarget + nCopy, 0, static_cast<size_t>(nPad));
        nWritten += nCopy + nPad;
    }
    gst_video_frame_unmap(&frame);
    return nWritten;
}

bool CFrameGrabber::CopyPicture(GstSample* pSample, CRasterImage& image, int nDpi)
{
    GstVideoInfo info;
    if (!pSample || !VideoInfoOf(gst_sample_get_caps(pSample), info))
        return false;
    GstVideoFrame frame;
    if (!gst_video_frame_map(&frame, &info, gst_sample_get_buffer(pSample), GST_MAP_READ))
        return false;
    const int nWidth = GST_VIDEO_FRAME_WIDTH(&frame);
    const int nHeight = GST_VIDEO_FRAME_HEIGHT(&frame);
    const bool bCreated = image.Create(nWidth, nHeight, 24, nDpi);
    if (bCreated)
    {
        const auto* pSource = static_cast<const unsigned char*>(GST_VIDEO_FRAME_PLANE_DATA(&frame, 0));
        const int nSourceStride = GST_VIDEO_FRAME_PLANE_STRIDE(&frame, 0);
        const size_t nRowBytes = 3U * static_cast<size_t>(nWidth);
        // Both run top-down: row for row, without the DIB block's turn; Create zeroed the padding.
        for (int nRow = 0; nRow < nHeight; ++nRow)
            std::memcpy(image.GetRow(nRow), pSource + static_cast<long>(nRow) * nSourceStride, nRowBytes);
    }
    gst_video_frame_unmap(&frame);
    return bCreated;
}

bool CFrameGrabber::GetConnectedFormat(int& nWidth, int& nHeight, BitmapInfoHeader& header) const
{
    if (!m_pSink)
        return false;
    const CGstObjectPtr<GstPad> pPad(gst_element_get_static_pad(m_pSink.get(), "sink"));
    const CGstCapsPtr pCaps(pPad ? gst_pad_get_current_caps(pPad.get()) : nullptr);
    GstVideoInfo info;
    if (!VideoInfoOf(pCaps.get(), info))
        return false;
    nWidth = GST_VIDEO_INFO_WIDTH(&info);
    nHeight = GST_VIDEO_INFO_HEIGHT(&info);
    header = BitmapInfoHeader{};
    header.biWidth = nWidth;
    // A positive height marks the rows as bottom-up in a DIB header, matching the order CopyBlock
    // writes.
    header.biHeight = nHeight;
    header.biBitCount = 24;
    header.biSizeImage = static_cast<std::uint32_t>(DibStride(nWidth) * nHeight);
    return true;
}
