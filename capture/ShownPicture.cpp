#include "ShownPicture.h"

#include "LevelTableMeta.h"

#include <gst/video/video.h>

#include <optional>

void CShownPicture::SetSize(QSize size)
{
    const std::lock_guard lock(m_lock);
    m_size = size;
}

void CShownPicture::SetView(const CZoomView& view)
{
    const std::lock_guard lock(m_lock);
    m_view = view;
}

void CShownPicture::SetColourPair(const CColourPair& pair)
{
    const std::lock_guard lock(m_lock);
    m_pair = pair;
}

void CShownPicture::Make(GstSample* pSample)
{
    const std::lock_guard making(m_makeLock);
    QSize size;
    CZoomView view;
    CColourPair pair;
    {
        const std::lock_guard lock(m_lock);
        size = m_size;
        view = m_view;
        pair = m_pair;
    }
    GstVideoInfo info;
    GstVideoFrame frame;
    GstBuffer* pBuffer = pSample ? gst_sample_get_buffer(pSample) : nullptr;
    if (size.isEmpty() || !pBuffer || !gst_video_info_from_caps(&info, gst_sample_get_caps(pSample))
        || GST_VIDEO_INFO_FORMAT(&info) != GST_VIDEO_FORMAT_BGR
        || !gst_video_frame_map(&frame, &info, pBuffer, GST_MAP_READ))
        return;
    QImage& picture = FreeBuffer(size);
    const std::optional<OutputLevelTable> table = FindLevelTable(pBuffer);
    m_scaler.SetColourPair(pair);
    m_scaler.Scale(static_cast<const std::uint8_t*>(GST_VIDEO_FRAME_PLANE_DATA(&frame, 0)),
                   GST_VIDEO_FRAME_PLANE_STRIDE(&frame, 0), GST_VIDEO_FRAME_WIDTH(&frame),
                   GST_VIDEO_FRAME_HEIGHT(&frame), view, table ? &*table : nullptr, picture);
    gst_video_frame_unmap(&frame);
    const std::lock_guard lock(m_lock);
    m_newest = {picture, GST_BUFFER_PTS(pBuffer)};
}

CShownPicture::SPicture CShownPicture::Newest() const
{
    const std::lock_guard lock(m_lock);
    return m_newest;
}

QImage& CShownPicture::FreeBuffer(QSize size)
{
    // Held by this object alone: neither the newest nor a picture the window still draws.
    // Only this thread, under m_makeLock, hands out new references to the buffers (through
    // the newest), so a buffer found free stays free while it is written.
    for (QImage& buffer : m_buffers)
    {
        if (buffer.size() == size && buffer.isDetached())
            return buffer;
    }
    // A new buffer: a holder of the one it replaces keeps its own reference.
    QImage* pReplaced = &m_buffers[0];
    for (QImage& buffer : m_buffers)
    {
        if (buffer.size() != size)
        {
            pReplaced = &buffer;
            break;
        }
    }
    *pReplaced = QImage(size, QImage::Format_RGB32);
    return *pReplaced;
}
