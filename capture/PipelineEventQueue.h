#pragma once

#include "GstOwners.h"

#include <deque>
#include <functional>
#include <mutex>

// The pipeline's event queue: the messages of its bus that matter to the program (errors
// and end of stream) wait here until the UI thread drains them; everything else is dropped
// as it is posted. The one bus handler of the engine.
class CPipelineEventQueue
{
public:
    // onQueued is called on the posting thread (often a streaming thread) after a message
    // was queued; it must only hand work to the UI thread.
    CPipelineEventQueue(GstBus* pBus, std::function<void()> onQueued);
    ~CPipelineEventQueue();
    CPipelineEventQueue(const CPipelineEventQueue&) = delete;
    CPipelineEventQueue& operator=(const CPipelineEventQueue&) = delete;

    // The oldest queued message without waiting; empty when none is left.
    CGstMessagePtr Pop();

    // watch sees each error and end of stream before it is queued, on the posting thread;
    // it must be quick and must not post. An empty function removes it.
    void SetWatch(std::function<void(GstMessage*)> watch);

private:
    static GstBusSyncReply OnMessage(GstBus* pBus, GstMessage* pMessage, gpointer pData);

    CGstBusPtr m_pBus;
    std::function<void()> m_onQueued;
    std::mutex m_lock;
    std::function<void(GstMessage*)> m_watch;
    std::deque<CGstMessagePtr> m_messages;
};
