/*
 * Gives the capture tests a fixed set of devices, a receiver for the engine's events, a running
 * preview and measures for comparing pictures. The preview fixture restricts the devices and shows
 * its host window on construction. Start then builds and runs the pipeline, and FramePainted
 * signals move m_newestPainted forward, which is what WaitForNewFrame watches.
 */
#include "CaptureTestSupport.h"

#include "GraphEvents.h"
#include "VirtualDeviceProvider.h"
#include "VirtualDevices.h"

#include <QCoreApplication>
#include <QPixmap>
#include <QTemporaryDir>

#include <gst/gst.h>

#include <cmath>
#include <cstdlib>
#include <cstring>

// Ranks belong to the process-wide registry, so the change lasts beyond the test that calls this.
void UseVirtualDevicesOnly(bool bRegisterVirtual)
{
    if (bRegisterVirtual)
        RegisterVirtualDevices();
    GList* pFactories = gst_registry_get_feature_list(gst_registry_get(), GST_TYPE_DEVICE_PROVIDER_FACTORY);
    for (GList* pItem = pFactories; pItem; pItem = pItem->next)
    {
        auto* pFeature = GST_PLUGIN_FEATURE(pItem->data);
        if (g_strcmp0(GST_OBJECT_NAME(pFeature), kVirtualDeviceProviderName) != 0)
            gst_plugin_feature_set_rank(pFeature, GST_RANK_NONE);
    }
    // The list holds a reference to each feature, which this call drops along with the list
    // itself.
    gst_plugin_feature_list_free(pFactories);
}

bool CEventReceiver::event(QEvent* pEvent)
{
    if (pEvent->type() == GraphNotifyMessage)
    {
        ++m_nGraphNotify;
        m_engine.HandlePipelineEvents(this);
        return true;
    }
    if (pEvent->type() == DeviceLostMessage)
    {
        ++m_nDeviceLost;
        if (m_onDeviceLost)
            m_onDeviceLost();
        return true;
    }
    return QObject::event(pEvent);
}

CPreviewFixture::CPreviewFixture()
{
    UseVirtualDevicesOnly(true);
    m_host.resize(640, 480);
    m_host.move(0, 0);
    m_host.show();
}

CPreviewFixture::~CPreviewFixture()
{
    m_engine.Stop();
    m_engine.ReleasePipeline();
}

bool CPreviewFixture::Start(int nIndex, int nWidth, int nHeight)
{
    m_engine.CreatePipeline();
    // Connected before Run, so that the first painted frame is counted too. With m_host as
    // context, the connection ends when the host is destroyed.
    QObject::connect(m_engine.GetVideoWindow(), &CVideoWindow::FramePainted, &m_host, [this](GstClockTime pts) {
        ++m_nPainted;
        // GST_CLOCK_TIME_NONE is the largest 64-bit value, so no time stamp would compare greater;
        // the validity test lets the first frame in. Painting the same frame again raises
        // m_nPainted but leaves this time alone.
        if (!GST_CLOCK_TIME_IS_VALID(m_newestPainted) || pts > m_newestPainted)
            m_newestPainted = pts;
    });
    if (m_engine.SelectVideoDevice(nIndex) != CaptureOk)
        return false;
    m_engine.SetCaptureFormat(nWidth, nHeight, 333333);
    if (m_engine.BuildPreview() != CaptureOk)
        return false;
    m_engine.PlaceVideoWindow(&m_host, 0);
    if (m_engine.Run() != CaptureOk)
        return false;
    return WaitForNewFrame();
}

bool CPreviewFixture::WaitForNewFrame()
{
    const GstClockTime before = m_newestPainted;
    return WaitFor([&] {
        return GST_CLOCK_TIME_IS_VALID(m_newestPainted) && (!GST_CLOCK_TIME_IS_VALID(before) || m_newestPainted > before);
    });
}

QImage CPreviewFixture::Shown() const
{
    CVideoWindow* pWindow = m_engine.GetVideoWindow();
    return pWindow ? pWindow->grab().toImage().convertToFormat(QImage::Format_RGB888) : QImage();
}

QImage CentreEnlarged(const QImage& image)
{
    const QRect centre(image.width() / 4, image.height() / 4, image.width() / 2, image.height() / 2);
    return image.copy(centre).scaled(image.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

double MeanDifference(const QImage& a, const QImage& b)
{
    // A real mean cannot exceed 255, so 1e9 is never mistaken for one. Null images leave here too,
    // which avoids dividing by zero below.
    if (a.size() != b.size() || a.isNull())
        return 1e9;
    const QImage left = a.convertToFormat(QImage::Format_RGB888);
    const QImage right = b.convertToFormat(QImage::Format_RGB888);
    double dSum = 0.0;
    for (int y = 0; y < left.height(); ++y)
    {
        const uchar* pLeft = left.constScanLine(y);
        const uchar* pRight = right.constScanLine(y);
        // Covers the bytes of the pixels and not of the whole row, since QImage pads rows to 4
        // bytes: at width 5, 15 bytes are compared and the 16th is skipped.
        for (int x = 0; x < 3 * left.width(); ++x)
            dSum += std::abs(int(pLeft[x]) - int(pRight[x]));
    }
    return dSum / (3.0 * left.width() * left.height());
}

std::string TemporaryPath(const char* fileName)
{
    static QTemporaryDir folder;
    return (folder.path() + QLatin1Char('/') + QString::fromUtf8(fileName)).toStdString();
}

double BlackOrWhiteShare(const QImage& image, int nTolerance)
{
    long nPlain = 0;
    for (int y = 0; y < image.height(); ++y)
    {
        const uchar* pRow = image.constScanLine(y);
        for (int x = 0; x < image.width(); ++x)
        {
            const uchar* p = pRow + 3 * x;
            // With a tolerance of 48, black needs all channels at most 48 and white all at least
            // 207, so pure red (255, 0, 0) is neither.
            const bool bBlack = p[0] <= nTolerance && p[1] <= nTolerance && p[2] <= nTolerance;
            const bool bWhite = p[0] >= 255 - nTolerance && p[1] >= 255 - nTolerance && p[2] >= 255 - nTolerance;
            nPlain += bBlack || bWhite;
        }
    }
    return static_cast<double>(nPlain) / (static_cast<double>(image.width()) * image.height());
}
