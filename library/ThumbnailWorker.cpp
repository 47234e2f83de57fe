#include "ThumbnailWorker.h"

#include "ThumbnailPainter.h"

#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>

struct CThumbnailWorker::SShared
{
    std::mutex mutex;
    std::condition_variable wake;
    std::vector<SThumbnailRequest> requests;
    size_t nNext = 0;
    quint64 nListing = 0;
    // Null once the owner is gone: a thumbnail drawn after that goes nowhere.
    CThumbnailWorker* pOwner = nullptr;
};

CThumbnailWorker::CThumbnailWorker(QObject* pParent) : QObject(pParent), m_pShared(std::make_shared<SShared>())
{
    m_pShared->pOwner = this;
}

CThumbnailWorker::~CThumbnailWorker()
{
    const std::lock_guard lock(m_pShared->mutex);
    m_pShared->pOwner = nullptr;
    m_pShared->requests.clear();
    m_pShared->nNext = 0;
    m_pShared->wake.notify_one();
}

bool CThumbnailWorker::Request(quint64 nListing, std::vector<SThumbnailRequest> requests)
{
    {
        const std::lock_guard lock(m_pShared->mutex);
        m_pShared->requests = std::move(requests);
        m_pShared->nNext = 0;
        m_pShared->nListing = nListing;
    }
    m_pShared->wake.notify_one();
    if (m_bStarted)
        return true;
    try {
        // Detached: the thread holds the shared state, and nothing ever joins it.
        std::thread(&CThumbnailWorker::Run, m_pShared).detach();
    } catch (const std::system_error&) {
        const std::lock_guard lock(m_pShared->mutex);
        m_pShared->requests.clear();
        return false;
    }
    m_bStarted = true;
    return true;
}

void CThumbnailWorker::Run(const std::shared_ptr<SShared>& pShared)
{
    SShared& shared = *pShared;
    std::unique_lock lock(shared.mutex);
    for (;;) {
        shared.wake.wait(lock, [&shared] { return !shared.pOwner || shared.nNext < shared.requests.size(); });
        if (!shared.pOwner)
            return;
        const SThumbnailRequest request = std::move(shared.requests[shared.nNext++]);
        const quint64 nListing = shared.nListing;
        lock.unlock();
        const QImage thumbnail = DrawThumbnail(request.picturePath);
        lock.lock();
        // Under the lock the owner cannot go away while the signal is posted to it.
        if (shared.pOwner && nListing == shared.nListing)
            emit shared.pOwner->ThumbnailDrawn(nListing, request.nItem, thumbnail);
    }
}
