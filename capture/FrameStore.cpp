#include "FrameStore.h"

#include <utility>

bool CFrameStore::Put(GstSample* pSample)
{
    CGstSamplePtr previous;
    {
        const std::lock_guard<std::mutex> guard(m_lock);
        previous = std::exchange(m_pNewest, CGstSamplePtr(pSample));
    }
    // The previous frame is released outside the lock; the UI thread never waits for it.
    return !m_bPaintPending.exchange(true);
}

CGstSamplePtr CFrameStore::Newest() const
{
    const std::lock_guard<std::mutex> guard(m_lock);
    return CGstSamplePtr(m_pNewest ? gst_sample_ref(m_pNewest.get()) : nullptr);
}

void CFrameStore::BeginPaint()
{
    m_bPaintPending.store(false);
}
