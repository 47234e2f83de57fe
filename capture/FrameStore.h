#pragma once

#include "GstOwners.h"

#include <atomic>
#include <mutex>

// The newest frame of the preview, handed from the streaming thread to the UI thread. The
// streaming thread only swaps a reference; a frame that arrives before the previous one was
// painted replaces it, so the window always shows the newest and never falls behind.
class CFrameStore
{
public:
    // Streaming thread: keeps the sample (taking over the caller's reference) as the newest
    // frame. True when the UI thread must be asked to paint (no paint is pending yet).
    bool Put(GstSample* pSample);

    // Any thread: the newest frame, empty before the first one.
    CGstSamplePtr Newest() const;

    // UI thread, before it paints: frames from now on ask for a paint of their own.
    void BeginPaint();

private:
    mutable std::mutex m_lock;
    CGstSamplePtr m_pNewest;
    std::atomic<bool> m_bPaintPending{false};
};
