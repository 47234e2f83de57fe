#include "RecognitionWorker.h"

#include "RecognitionEngine.h"
#include "RecognitionLanguage.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QMetaObject>
#include <QObject>

#include <chrono>
#include <cstdlib>
#include <thread>

Q_DECLARE_LOGGING_CATEGORY(lcRecognition)

namespace
{
// Worker threads run detached. Those whose clients have gone end soon by themselves; when the
// process exits it gives them a moment to, rather than ending while one still runs in the
// engine. The wait comes as the application object goes, before any library's statics are
// destroyed: the engine's own, made as it loads, would otherwise go first, under a worker
// still loading or freeing the engine. At exit it waits again, for a process without one.
class CLeavingThreads
{
public:
    // First called on the UI thread, as the first worker starts.
    static CLeavingThreads& Instance()
    {
        // Never destroyed: a thread that outlasts the wait at exit still tells it that it left.
        static CLeavingThreads* const pThreads = [] {
            qAddPostRoutine([] { Instance().WaitAtExit(); });
            std::atexit([] { Instance().WaitAtExit(); });
            return new CLeavingThreads;
        }();
        return *pThreads;
    }
    void Leaving()
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        ++m_nLeaving;
    }
    void Left()
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        --m_nLeaving;
        m_left.notify_all();
    }
    bool AnyLeaving()
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        return m_nLeaving > 0;
    }

private:
    void WaitAtExit()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_left.wait_for(lock, std::chrono::seconds(2), [this] { return m_nLeaving == 0; });
    }

    std::mutex m_mutex;
    std::condition_variable m_left;
    int m_nLeaving = 0;
};
}

struct CRecognitionWorker::CLoadedEngine
{
    CRecognitionEngine engine;
    QString strData; // folder and language of the data it holds
};

bool CRecognitionWorker::AnyLeaving()
{
    return CLeavingThreads::Instance().AnyLeaving();
}

std::shared_ptr<CRecognitionWorker> CRecognitionWorker::Start(QObject* pReceiver, CRecognitionEvents events,
                                                              const QString& strDataFolder, const QString& strLanguage,
                                                              const QLocale& locale)
{
    CLeavingThreads::Instance();
    auto pWorker = std::make_shared<CRecognitionWorker>(pReceiver, std::move(events));
    pWorker->Ask(CRequest{0, QImage(), strDataFolder, strLanguage, locale, true});
    std::thread([pWorker] {
        pWorker->Run();
        CLeavingThreads::Instance().Left();
    }).detach();
    return pWorker;
}

CRecognitionWorker::CRecognitionWorker(QObject* pReceiver, CRecognitionEvents events)
    : m_events(std::move(events))
    , m_pReceiver(pReceiver)
{
}

void CRecognitionWorker::Read(uint64_t nRead, const QImage& picture, const QString& strDataFolder,
                              const QString& strLanguage, const QLocale& locale)
{
    Ask(CRequest{nRead, picture, strDataFolder, strLanguage, locale});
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
    CLeavingThreads::Instance().Leaving();
    const std::lock_guard<std::mutex> lock(m_mutex);
    m_pReceiver = nullptr;
    m_bLeaving = true;
    m_bCancel = true;
    m_wake.notify_one();
}

void CRecognitionWorker::Run()
{
    CLoadedEngine engine; // made and destroyed on this thread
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
        Carry(engine, request);
    }
}

bool CRecognitionWorker::Load(CLoadedEngine& engine, const CRequest& request)
{
    QString strError;
    const QString strLanguage =
        CRecognitionLanguage::Choose(request.strLanguage, request.locale, request.strDataFolder, strError);
    const QString strData = request.strDataFolder + QLatin1Char('/') + strLanguage;
    if (!strLanguage.isEmpty()
        && (strData == engine.strData || engine.engine.Load(request.strDataFolder, strLanguage, strError))) {
        engine.strData = strData;
        return true;
    }
    engine.strData.clear();
    qCWarning(lcRecognition) << strError;
    // A failed load ahead of the first read is told with that read.
    if (!request.bLoadOnly)
        Post([onFailed = m_events.onFailed, nRead = request.nRead, strError] { onFailed(nRead, strError); });
    return false;
}

void CRecognitionWorker::Carry(CLoadedEngine& engine, const CRequest& request)
{
    if (!Load(engine, request) || request.bLoadOnly)
        return;
    QString strError;
    const uint64_t nRead = request.nRead;
    const auto result = engine.engine.Read(request.picture, m_bCancel, [this, nRead](CRecognisedBlock&& block) {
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
