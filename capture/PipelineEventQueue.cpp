/*
 * Turns a GStreamer bus into a locked queue of errors and ends of stream. The sync handler runs on
 * the thread that posts: it shows the message to the watch, queues a reference and then calls the
 * callback, while Pop takes messages out on the draining side. One mutex guards both the queue and
 * the watch.
 */
#include "PipelineEventQueue.h"

#include <utility>

CPipelineEventQueue::CPipelineEventQueue(GstBus* pBus, std::function<void()> onQueued)
    : m_pBus(static_cast<GstBus*>(gst_object_ref(pBus))), m_onQueued(std::move(onQueued))
{
    gst_bus_set_sync_handler(m_pBus.get(), &CPipelineEventQueue::OnMessage, this, nullptr);
}

CPipelineEventQueue::~CPipelineEventQueue()
{
    // The bus holds a bare pointer to this queue and may outlive it, so the handler comes off
    // before the members are destroyed.
    gst_bus_set_sync_handler(m_pBus.get(), nullptr, nullptr, nullptr);
}

CGstMessagePtr CPipelineEventQueue::Pop()
{
    const std::lock_guard<std::mutex> guard(m_lock);
    if (m_messages.empty())
        return {};
    CGstMessagePtr pMessage = std::move(m_messages.front());
    m_messages.pop_front();
    return pMessage;
}

void CPipelineEventQueue::SetWatch(std::function<void(GstMessage*)> watch)
{
    const std::lock_guard<std::mutex> guard(m_lock);
    m_watch = std::move(watch);
}

GstBusSyncReply CPipelineEventQueue::OnMessage(GstBus*, GstMessage* pMessage, gpointer pData)
{
    const GstMessageType type = GST_MESSAGE_TYPE(pMessage);
    if (type != GST_MESSAGE_ERROR && type != GST_MESSAGE_EOS)
        return GST_BUS_DROP;
    auto* pQueue = static_cast<CPipelineEventQueue*>(pData);
    std::function<void(GstMessage*)> watch;
    {
        const std::lock_guard<std::mutex> guard(pQueue->m_lock);
        // Copied under the lock but called outside it, so a slow watch does not hold up Pop. A
        // watch just replaced may still finish one call.
        watch = pQueue->m_watch;
    }
    if (watch)
        watch(pMessage);
    {
        const std::lock_guard<std::mutex> guard(pQueue->m_lock);
        pQueue->m_messages.emplace_back(gst_message_ref(pMessage));
    }
    // Only after the message is in the queue, so that the drain it triggers finds it.
    pQueue->m_onQueued();
    // The bus keeps no copy: the queue above is the only one.
    return GST_BUS_DROP;
}
