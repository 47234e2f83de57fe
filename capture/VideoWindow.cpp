#include "VideoWindow.h"

#include <QPainter>

#include <gst/video/video.h>

#include <optional>
#include <utility>

CVideoWindow::CVideoWindow()
{
    // Every pixel is painted on each frame: no background fill, no composition with the
    // host underneath.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    setAutoFillBackground(false);
}

void CVideoWindow::SetFrameStore(std::shared_ptr<CFrameStore> pStore)
{
    m_pStore = std::move(pStore);
    update();
}

void CVideoWindow::SetZoomSource(std::function<double()> zoomSource)
{
    m_zoomSource = std::move(zoomSource);
    update();
}

void CVideoWindow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (m_pStore)
        m_pStore->BeginPaint();
    const CGstSamplePtr pSample = m_pStore ? m_pStore->Newest() : CGstSamplePtr();
    GstVideoInfo info;
    GstVideoFrame frame;
    if (!pSample || !gst_video_info_from_caps(&info, gst_sample_get_caps(pSample.get()))
        || GST_VIDEO_INFO_FORMAT(&info) != GST_VIDEO_FORMAT_BGR
        || !gst_video_frame_map(&frame, &info, gst_sample_get_buffer(pSample.get()), GST_MAP_READ))
    {
        painter.fillRect(rect(), Qt::black);
        return;
    }
    const QSize target = size() * devicePixelRatioF();
    if (m_picture.size() != target)
        m_picture = QImage(target, QImage::Format_RGB32);
    const std::optional<OutputLevelTable> table = FindLevelTable(gst_sample_get_buffer(pSample.get()));
    m_scaler.Scale(static_cast<const std::uint8_t*>(GST_VIDEO_FRAME_PLANE_DATA(&frame, 0)),
                   GST_VIDEO_FRAME_PLANE_STRIDE(&frame, 0), GST_VIDEO_FRAME_WIDTH(&frame),
                   GST_VIDEO_FRAME_HEIGHT(&frame), m_zoomSource ? m_zoomSource() : 1.0, table ? &*table : nullptr,
                   m_picture);
    gst_video_frame_unmap(&frame);
    m_picture.setDevicePixelRatio(devicePixelRatioF());
    painter.drawImage(0, 0, m_picture);
    emit FramePainted(GST_BUFFER_PTS(gst_sample_get_buffer(pSample.get())));
}
