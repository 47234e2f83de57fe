#include "BannerWorker.h"

#include "AppUtility.h"
#include "BannerList.h"
#include "UserNotice.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QMetaObject>
#include <QObject>

#include <atomic>
#include <mutex>

Q_LOGGING_CATEGORY(lcWeb, "talwick.web")

namespace {

// Why HttpGet failed: its text, which is empty when it did not even try.
QString FailureReason(const std::string& result)
{
    return result.empty() ? QCoreApplication::translate("Talwick", "not a plain http address") : QString::fromStdString(result);
}

} // namespace

struct CBannerWorker::CShared : std::enable_shared_from_this<CShared>
{
    // Queues a navigation to the receiver unless stopped.
    void Navigate(const std::string& address, const std::string& content = {});
    // Reports a failure unless stopped: a request ended by Stop is no failure.
    void ReportFailure(const QString& text);

    std::atomic<bool> bStop = false;
    std::chrono::milliseconds timeLimit {};
    // Guards pReceiver: Stop clears it, so a navigation is queued only while it lives.
    std::mutex mutex;
    QObject* pReceiver = nullptr;
    NavigateHandler handler;
};

void CBannerWorker::CShared::Navigate(const std::string& address, const std::string& content)
{
    const std::lock_guard lock(mutex);
    if (bStop.load() || !pReceiver)
        return;
    // The lambda holds the shared state: it may run after the worker object is gone.
    QMetaObject::invokeMethod(
        pReceiver,
        [pShared = shared_from_this(), page = QString::fromStdString(address),
         bytes = QByteArray::fromStdString(content)] {
            if (!pShared->bStop.load())
                pShared->handler(page, bytes);
        },
        Qt::QueuedConnection);
}

void CBannerWorker::CShared::ReportFailure(const QString& text)
{
    if (!bStop.load())
        ::ReportFailure(lcWeb(), text);
}

CBannerWorker::CBannerWorker(std::chrono::milliseconds timeLimit)
    : m_pShared(std::make_shared<CShared>())
{
    m_pShared->timeLimit = timeLimit;
}

CBannerWorker::~CBannerWorker()
{
    Stop();
}

bool CBannerWorker::Start(QObject* pReceiver, NavigateHandler handler)
{
    if (m_bStarted)
        return false;
    m_bStarted = true;
    m_pShared->pReceiver = pReceiver;
    m_pShared->handler = std::move(handler);
    m_thread = std::thread(&CBannerWorker::BannerWorker, m_pShared);
    return true;
}

void CBannerWorker::Stop()
{
    {
        const std::lock_guard lock(m_pShared->mutex);
        m_pShared->bStop.store(true);
        m_pShared->pReceiver = nullptr;
    }
    // The cancelled request ends within about a second; nobody waits for it.
    if (m_thread.joinable())
        m_thread.detach();
}

void CBannerWorker::Wait()
{
    if (m_thread.joinable())
        m_thread.join();
}

std::string CBannerWorker::LocalPage()
{
    return CAppUtility().GetAppFolder() + "/adpublic.html";
}

void CBannerWorker::BannerWorker(const std::shared_ptr<CShared>& pShared)
{
    const CAppUtility utility;
    const std::string localPage = LocalPage();
    pShared->Navigate(localPage);

    // A fresh installation names no list and asks the network for nothing.
    const std::string listAddress = ReadBannerListAddress("./adaddr.xml");
    int nSuccess = 0;
    const std::string list = listAddress.empty() ? std::string()
                                                 : utility.HttpGet(listAddress, nSuccess, &pShared->bStop, pShared->timeLimit);
    if (!nSuccess) {
        if (!listAddress.empty())
            pShared->ReportFailure(QCoreApplication::translate("Talwick", "The banner list %1 could not be fetched: %2")
                                       .arg(QString::fromStdString(listAddress), FailureReason(list)));
        pShared->Navigate(localPage);
        return;
    }

    for (const std::string& page : ReadBannerPages(DecodeBannerList(list))) {
        if (pShared->bStop.load())
            return;
        // Only web pages: a list from the network must not open files or run scripts.
        if (!IsBannerPageAddress(page)) {
            pShared->ReportFailure(QCoreApplication::translate("Talwick", "The banner page %1 was refused: it is not a web address")
                                       .arg(QString::fromStdString(page)));
            continue;
        }
        // The page is shown only when it answers, uncompressed and within the size limit.
        const std::string answer = utility.HttpGet(page, nSuccess, &pShared->bStop, pShared->timeLimit);
        // The bytes checked are the bytes shown: the page is not fetched a second time.
        if (nSuccess)
            pShared->Navigate(page, answer);
        else
            pShared->ReportFailure(QCoreApplication::translate("Talwick", "The banner page %1 could not be fetched: %2")
                                       .arg(QString::fromStdString(page), FailureReason(answer)));
    }
}
