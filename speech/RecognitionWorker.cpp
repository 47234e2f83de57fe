#include "RecognitionWorker.h"

#include "RecognitionLanguage.h"

#include <QLoggingCategory>
#include <QMetaObject>
#include <QObject>

#include <vector>

Q_DECLARE_LOGGING_CATEGORY(lcRecognition)

namespace
{
// Threads of workers whose clients have gone. They end soon by themselves; the process joins
// them when it exits rather than ending while one still runs in the engine.
class CLeftThreads
{
public:
    static CLeftThreads& Instance()
    {
        static CLeftThreads threads;
        return threads;
    }
    void Add(std::thread thread)
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_threads.push_back(std::move(thread));
    }
    ~CLeftThreads()
    {
        for (std::thread& thread : m_threads)
            thread.join();
    }

private:
    std::mutex m_mutex;
    std::vector<std::thread> m_threads;
};
}

std::shared_ptr<CRecognitionWorker> CRecognitionWorker::Start(QObject* pReceiver, CRecognitionEvents events,
                                                              const QString& strDataFolder, const QLocale& locale)
{
    CLeftThreads::Instance(); // made before any worker, so that it outlives their threads
    auto pWorker = std::make_shared<CRecognitionWorker>(pReceiver, std::move(events));
    pWorker->Ask(CRequest{0, QImage(), strDataFolder, locale, true});
    pWorker->m_thread = std::thread([pShared = pWorker] { pShared->Run(); });
    return pWorker;
}

CRecognitionWorker::CRecognitionWorker(QObject* pReceiver, CRecognitionEvents events)
    : m_events(std::move(events))
    , m_pReceiver(pReceiver)
{
}

void CRecognitionWorker::Read(uint64_t nRead, const QImage& picture, const QString& strDataFolder,
                              const QLocale& locale)
{
    Ask(CRequest{nRead, picture, strDataFolder, locale});
}

void CRecognitionWorker::Ask(CRequest request)
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    m_request = std::move(request);
    m_bCancel = true;
    m_wake.notify_one();
}

void CRecognitionWorker::Cancel()
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    if (m_request && !m_request->bLoadOnly)
        m_request.reset();
    m_bCancel = true;
}

void CRecognitionWorker::Leave()
{
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_pReceiver = nullptr;
        m_bLeaving = true;
        m_bCancel = true;
        m_wake.notify_one();
    }
    if (m_thread.joinable())
        CLeftThreads::Instance().Add(std::move(m_thread));
}

void CRecognitionWorker::Run()
{
    for (;;) {
        CRequest request;
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_wake.wait(lock, [this] { return m_bLeaving || m_request.has_value(); });
            if (m_bLeaving)
                return;
            request = std::move(*m_request);
            m_request.reset();
            m_bCancel = false;
        }
        Carry(request);
    }
}

bool CRecognitionWorker::LoadEngine(const CRequest& request)
{
    QString strError;
    const QString strLanguage = CRecognitionLanguage::Choose(request.locale, request.strDataFolder, strError);
    const QString strData = request.strDataFolder + QLatin1Char('/') + strLanguage;
    if (!strLanguage.isEmpty() && (strData == m_strLoaded || m_engine.Load(request.strDataFolder, strLanguage, strError))) {
        m_strLoaded = strData;
        return true;
    }
    m_strLoaded.clear();
    qCWarning(lcRecognition) << strError;
    // A failed load ahead of the first read is told with that read.
    if (!request.bLoadOnly)
        Post([onFailed = m_events.onFailed, nRead = request.nRead, strError] { onFailed(nRead, strError); });
    return false;
}

void CRecognitionWorker::Carry(const CRequest& request)
{
    if (!LoadEngine(request) || request.bLoadOnly)
        return;
    QString strError;
    const uint64_t nRead = request.nRead;
    const auto result = m_engine.Read(request.picture, m_bCancel, [this, nRead](CRecognisedBlock&& block) {
        Post([onBlock = m_events.onBlock, nRead, block = std::move(block)] { onBlock(nRead, block); });
    }, strError);
    if (result == CRecognitionEngine::Result::Done)
        Post([onFinished = m_events.onFinished, nRead] { onFinished(nRead); });
    else if (result == CRecognitionEngine::Result::Failed)
        Post([onFailed = m_events.onFailed, nRead, strError] { onFailed(nRead, strError); });
}

void CRecognitionWorker::Post(std::function<void()> handler)
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    if (m_pReceiver != nullptr)
        QMetaObject::invokeMethod(m_pReceiver, std::move(handler), Qt::QueuedConnection);
}
