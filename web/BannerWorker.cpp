#include "BannerWorker.h"

#include "AppUtility.h"
#include "BannerList.h"

#include <QMetaObject>
#include <QObject>

CBannerWorker::CBannerWorker()
    : m_pbStop(std::make_shared<std::atomic<bool>>(false))
{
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
    m_pReceiver = pReceiver;
    m_handler = std::move(handler);
    m_thread = std::thread(&CBannerWorker::BannerWorker, this);
    return true;
}

void CBannerWorker::Stop()
{
    m_pbStop->store(true);
    if (m_thread.joinable())
        m_thread.join();
}

void CBannerWorker::Wait()
{
    if (m_thread.joinable())
        m_thread.join();
}

void CBannerWorker::Navigate(const std::string& address)
{
    if (m_pbStop->load())
        return;
    QMetaObject::invokeMethod(
        m_pReceiver,
        [pbStop = m_pbStop, handler = m_handler, page = QString::fromStdString(address)] {
            if (!pbStop->load())
                handler(page);
        },
        Qt::QueuedConnection);
}

void CBannerWorker::BannerWorker()
{
    const CAppUtility utility;
    const std::string localPage = utility.GetAppFolder() + "/adpublic.html";
    Navigate(localPage);

    int nSuccess = 0;
    const std::string list =
        utility.HttpGet(ReadBannerListAddress("./adaddr.xml"), nSuccess, m_pbStop.get());
    if (!nSuccess) {
        Navigate(localPage);
        return;
    }

    for (const std::string& page : ReadBannerPages(DecodeBannerList(list))) {
        if (m_pbStop->load())
            return;
        // Only web pages: a list from the network must not open files or run scripts.
        if (!IsBannerPageAddress(page))
            continue;
        utility.HttpGet(page, nSuccess, m_pbStop.get());
        if (nSuccess)
            Navigate(page);
    }
}
