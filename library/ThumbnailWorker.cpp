#include "ThumbnailWorker.h"

#include "BackgroundPriority.h"
#include "ThumbnailPainter.h"

#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <atomic>
#include <map>
#include <mutex>

namespace {

// The library's own threads, one a core: other users of the global pool neither wait for
// the thumbnails nor hold them up.
class CThumbnailThreads : public QThreadPool
{
public:
    CThumbnailThreads() { setMaxThreadCount(QThread::idealThreadCount()); }
};

QThreadPool& ThumbnailThreads()
{
    static CThumbnailThreads pool;
    return pool;
}

} // namespace

struct CThumbnailWorker::SShared
{
    std::mutex mutex;
    std::vector<SThumbnailRequest> requests;
    quint64 nListing = 0;
    quint64 nBatch = 0;          // counts Request calls: a result of an older batch is dropped
    size_t nNext = 0;            // the next request to be drawn
    size_t nNextHandedBack = 0;  // the next request whose thumbnail goes out
    std::map<size_t, QImage> finished;   // drawn ahead of an earlier request still being drawn
    int nRunning = 0;            // threads drawing
    // Set once the owner is gone: decodes under way stop at once.
    std::atomic<bool> bCancelled = false;
    // Null once the owner is gone: a thumbnail drawn after that goes nowhere.
    CThumbnailWorker* pOwner = nullptr;
};

CThumbnailWorker::CThumbnailWorker(QObject* pParent) : QObject(pParent), m_pShared(std::make_shared<SShared>())
{
    m_pShared->pOwner = this;
}

CThumbnailWorker::~CThumbnailWorker()
{
    m_pShared->bCancelled = true;
    const std::lock_guard lock(m_pShared->mutex);
    m_pShared->pOwner = nullptr;
    m_pShared->requests.clear();
    m_pShared->finished.clear();
    m_pShared->nNext = m_pShared->nNextHandedBack = 0;
}

void CThumbnailWorker::Request(quint64 nListing, std::vector<SThumbnailRequest> requests)
{
    int nStart = 0;
    {
        const std::lock_guard lock(m_pShared->mutex);
        m_pShared->requests = std::move(requests);
        m_pShared->nListing = nListing;
        ++m_pShared->nBatch;
        m_pShared->nNext = m_pShared->nNextHandedBack = 0;
        m_pShared->finished.clear();
        const int nWanted = static_cast<int>(std::min<size_t>(m_pShared->requests.size(), ThumbnailThreads().maxThreadCount()));
        nStart = std::max(0, nWanted - m_pShared->nRunning);
        m_pShared->nRunning += nStart;
    }
    for (int n = 0; n < nStart; ++n)
        ThumbnailThreads().start([pShared = m_pShared] { Run(pShared); });
}

void CThumbnailWorker::Run(const std::shared_ptr<SShared>& pShared)
{
    LowerThisThreadsPriority();
    SShared& shared = *pShared;
    std::unique_lock lock(shared.mutex);
    while (shared.pOwner && shared.nNext < shared.requests.size()) {
        const size_t nIndex = shared.nNext++;
        const quint64 nBatch = shared.nBatch;
        const SThumbnailRequest request = shared.requests[nIndex];
        lock.unlock();
        const QImage thumbnail = request.bCached ? DrawCachedThumbnail(request.picturePath, &shared.bCancelled)
                                                 : DrawThumbnail(request.picturePath, &shared.bCancelled);
        lock.lock();
        if (!shared.pOwner || nBatch != shared.nBatch)
            continue;
        shared.finished.emplace(nIndex, thumbnail);
        // Under the lock the owner cannot go away while a signal is posted to it, and the
        // thumbnails go out in the order asked.
        for (auto next = shared.finished.begin(); next != shared.finished.end() && next->first == shared.nNextHandedBack;
             next = shared.finished.erase(next), ++shared.nNextHandedBack)
            emit shared.pOwner->ThumbnailDrawn(shared.nListing, shared.requests[next->first].nItem, next->second);
    }
    --shared.nRunning;
}
