/*
 * Swaps sample references under a short lock and uses an atomic flag to let one paint request
 * stand for several frames.
 */
#include "FrameStore.h"

#include <utility>

bool CFrameStore::Put(GstSample* pSample)
{
    std::shared_ptr<CShownPicture> pShown;
    {
        const std::lock_guard<std::mutex> guard(m_lock);
        pShown = m_pShown;
    }
    // Made outside the lock, so Newest does not wait for it.
    if (pShown)
        pShown->Make(pSample);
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

// Must come before the painter calls Newest: in the other order, a frame put between the two would
// ask for no paint and stay unseen until a later one.
void CFrameStore::BeginPaint()
{
    m_bPaintPending.store(false);
}

void CFrameStore::SetShownPicture(std::shared_ptr<CShownPicture> pShown)
{
    const std::lock_guard<std::mutex> guard(m_lock);
    m_pShown = std::move(pShown);
}
