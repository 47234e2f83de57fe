/*
 * Carries pipeline errors from the bus to the UI thread and sorts them there. Listen makes the
 * queue; a queued message leads through Notify to a GraphNotifyMessage for the event window, and
 * Handle drains the queue, sending a lost-camera event or a failure text. An end of stream wakes
 * the window too, but Handle discards it. Once m_bDeviceLostSent is set, further errors stay quiet
 * until CameraChanged clears it.
 */
#include "PipelineEvents.h"

#include "CaptureResult.h"
#include "GLibOwners.h"
#include "GraphEvents.h"
#include "GstErrorText.h"

#include <QCoreApplication>

namespace
{
bool IsLostDeviceError(const GError* pError)
{
    // Error codes are numbered separately in each domain, so a code means nothing until the domain
    // is known.
    if (pError->domain != GST_RESOURCE_ERROR)
        return false;
    switch (pError->code)
    {
    case GST_RESOURCE_ERROR_NOT_FOUND:
    case GST_RESOURCE_ERROR_READ:
    case GST_RESOURCE_ERROR_OPEN_READ:
    case GST_RESOURCE_ERROR_OPEN_READ_WRITE:
    case GST_RESOURCE_ERROR_FAILED:
        return true;
    // A busy device (GST_RESOURCE_ERROR_BUSY), for example, ends here and counts as an ordinary
    // failure, not a lost camera.
    default:
        return false;
    }
}
}

void CPipelineEvents::Listen(GstElement* pPipeline)
{
    // The old queue must go first. If the same pipeline is passed again, destroying the old queue
    // after making the new one would clear the new handler from the shared bus.
    m_pQueue.reset();
    if (!pPipeline)
        return;
    const CGstBusPtr pBus(gst_pipeline_get_bus(GST_PIPELINE(pPipeline)));
    m_pQueue = std::make_unique<CPipelineEventQueue>(pBus.get(), [this] { Notify(); });
}

int CPipelineEvents::SetEventWindow(QObject* pWindow)
{
    if (!m_pQueue)
        return CaptureNoObject;
    m_pEventWindow = pWindow;
    return CaptureOk;
}

void CPipelineEvents::SetWatch(std::function<void(GstMessage*)> watch)
{
    if (m_pQueue)
        m_pQueue->SetWatch(std::move(watch));
}

void CPipelineEvents::Notify()
{
    // This runs on the posting thread; the queued call moves to m_notifier's thread, and
    // m_pEventWindow is read only there.
    QMetaObject::invokeMethod(
        &m_notifier,
        [this] {
            if (m_pEventWindow)
            {
                QEvent event(GraphNotifyMessage);
                QCoreApplication::sendEvent(m_pEventWindow, &event);
            }
        },
        Qt::QueuedConnection);
}

bool CPipelineEvents::IsDeviceLost(GstMessage* pMessage, GstElement* pCamera)
{
    // Returning early when the flag is set means the assignment below can raise it but not clear
    // it.
    if (GST_MESSAGE_TYPE(pMessage) != GST_MESSAGE_ERROR || !pCamera || m_bDeviceLostSent)
        return false;
    GstObject* pSource = GST_MESSAGE_SRC(pMessage);
    // pCamera may be a bin, as MakeVideoCaptureBin returns, so errors from elements inside it
    // count as the camera's.
    if (pSource != GST_OBJECT(pCamera) && !gst_object_has_as_ancestor(pSource, GST_OBJECT(pCamera)))
        return false;
    GError* pError = nullptr;
    gst_message_parse_error(pMessage, &pError, nullptr);
    const CGErrorPtr error(pError);
    // One report per camera: a removed camera often posts more than one error.
    m_bDeviceLostSent = IsLostDeviceError(pError);
    return m_bDeviceLostSent;
}

int CPipelineEvents::Handle(QObject* pWindow, GstElement* pCamera, const std::function<bool(GstMessage*)>& isIgnored,
                            const std::function<void(const QString&)>& onFailure)
{
    if (!m_pQueue)
        return CaptureNoObject;
    // The receiver of DeviceLostMessage may release the pipeline: look again every time.
    while (m_pQueue)
    {
        const CGstMessagePtr pMessage = m_pQueue->Pop();
        if (!pMessage)
            break;
        if (GST_MESSAGE_TYPE(pMessage.get()) != GST_MESSAGE_ERROR)
            continue;
        if (IsDeviceLost(pMessage.get(), pCamera))
        {
            if (pWindow)
            {
                QEvent event(DeviceLostMessage);
                QCoreApplication::sendEvent(pWindow, &event);
            }
        }
        else if (!m_bDeviceLostSent && !(isIgnored && isIgnored(pMessage.get())) && onFailure)
        {
            // After a lost camera its further complaints say nothing new.
            GstObject* pSource = GST_MESSAGE_SRC(pMessage.get());
            const CGStringPtr name(pSource ? gst_object_get_name(pSource) : nullptr);
            onFailure(QString::fromUtf8(name ? name.get() : "?") + QStringLiteral(": ")
                      + GstErrorText(pMessage.get()));
        }
    }
    return CaptureOk;
}
