#pragma once

#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>

class QObject;

// The banner's worker: on its own thread it shows the local page "adpublic.html" of the
// program's folder, fetches the banner list named by "./adaddr.xml" (the working
// directory's file), and shows every listed page that answers, in list order; the last one
// that answers stays. When the list cannot be fetched the local page is shown again.
//
// The worker never touches a window: each navigation is handed to the receiver's thread
// and run there by the handler. Stop (or destruction) ends a running request promptly and
// waits for the thread; navigations still queued then are dropped.
class CBannerWorker
{
public:
    using NavigateHandler = std::function<void(const QString& address)>;

    CBannerWorker();
    ~CBannerWorker();
    CBannerWorker(const CBannerWorker&) = delete;
    CBannerWorker& operator=(const CBannerWorker&) = delete;

    // Starts the thread. pReceiver must outlive Stop(); handler runs on pReceiver's thread.
    // False when the worker was started before.
    bool Start(QObject* pReceiver, NavigateHandler handler);
    // Ends a running request, waits for the thread and drops navigations not yet run.
    void Stop();
    // Waits until the worker has run all its steps; its navigations still arrive.
    void Wait();

private:
    void BannerWorker();
    void Navigate(const std::string& address);

    bool m_bStarted = false;
    QObject* m_pReceiver = nullptr;
    NavigateHandler m_handler;
    // Shared with the queued navigations, which may run after the worker is gone.
    std::shared_ptr<std::atomic<bool>> m_pbStop;
    std::thread m_thread;
};
