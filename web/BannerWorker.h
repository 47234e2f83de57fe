#pragma once

#include "AppUtility.h"

#include <QByteArray>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

class QObject;

// The banner's worker: on its own thread it shows the local page "adpublic.html" of the
// program's folder, fetches the banner list named by "./adaddr.xml" (the working
// directory's file), and shows every listed page that answers, in list order, as the bytes
// it fetched and checked; the last one that answers stays. When the list cannot be fetched the local page is shown again. A list
// or page that cannot be fetched is reported (category "talwick.web").
//
// The worker never touches a window: each navigation is handed to the receiver's thread
// and run there by the handler. Stop (or destruction) never waits: it ends a running
// request, drops navigations not yet run and lets the thread end on its own.
class CBannerWorker
{
public:
    // content: the page's checked bytes to show; empty for the local page, shown from its file.
    using NavigateHandler = std::function<void(const QString& address, const QByteArray& content)>;

    // timeLimit: how long the list, and each page, may take to come whole.
    explicit CBannerWorker(std::chrono::milliseconds timeLimit = CAppUtility::kHttpTimeLimit);
    ~CBannerWorker();
    CBannerWorker(const CBannerWorker&) = delete;
    CBannerWorker& operator=(const CBannerWorker&) = delete;

    // Starts the thread. pReceiver must outlive Stop(); handler runs on pReceiver's thread.
    // False when the worker was started before.
    bool Start(QObject* pReceiver, NavigateHandler handler);
    // Ends a running request and drops navigations not yet run, without waiting for the
    // thread: after it returns, neither pReceiver nor the handler is used again.
    void Stop();
    // The program's own page, shown first and whenever the list cannot be fetched.
    static std::string LocalPage();
    // Waits until the worker has run all its steps; its navigations still arrive. Not for
    // the UI thread of a running program: a request can take long.
    void Wait();

private:
    // What the thread shares with its owner and with the navigations it queued; the thread
    // keeps it alive after Stop.
    struct CShared;

    static void BannerWorker(const std::shared_ptr<CShared>& pShared);

    bool m_bStarted = false;
    std::shared_ptr<CShared> m_pShared;
    std::thread m_thread;
};
