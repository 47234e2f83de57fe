#pragma once

#include "GstOwners.h"
#include "ShownPicture.h"

#include <atomic>
#include <memory>
#include <mutex>

// The newest frame of the preview, handed from the streaming thread to the UI thread. The
// streaming thread only swaps a reference; a frame that arrives before the previous one was
// painted replaces it, so the window always shows the newest and never falls behind.
class CFrameStore
{
public:
    // Streaming thread: keeps the sample (taking over the caller's reference) as the newest
    // frame, after making the shown picture of it when one is set. True when the UI thread
    // must be asked to paint (no paint is pending yet).
    bool Put(GstSample* pSample);

    // Any thread: the picture made of every frame put from now on; null makes none.
    void SetShownPicture(std::shared_ptr<CShownPicture> pShown);

    // Any thread: the newest frame, empty before the first one.
    CGstSamplePtr Newest() const;

    // UI thread, before it paints: frames from now on ask for a paint of their own.
    void BeginPaint();

private:
    mutable std::mutex m_lock;
    CGstSamplePtr m_pNewest;
    std::shared_ptr<CShownPicture> m_pShown;
    std::atomic<bool> m_bPaintPending{false};
};
