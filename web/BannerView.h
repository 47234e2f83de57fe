#pragma once

#include "BannerWorker.h"

#include <QByteArray>
#include <QString>

class CKeyGuide;
class CWebView;
class QObject;
class QWidget;

// The banner at the main window's lower right. It shows the key guide for the program's own
// page, and a remote page from the banner list as the very bytes its worker fetched and
// checked. The web view, which starts the web engine, is made only for a remote page and
// only once web views are allowed (after the first picture). UI thread only.
class CBannerView
{
public:
    // pHost is the banner's frame, with a layout; the key guide shows in it at once.
    explicit CBannerView(QWidget* pHost);
    CBannerView(const CBannerView&) = delete;
    CBannerView& operator=(const CBannerView&) = delete;

    // Starts the worker that fetches the banner list; its pages arrive through pReceiver,
    // which must outlive Stop.
    void Start(QObject* pReceiver);
    // A remote page may make the web view from now on.
    void AllowWebViews();
    // The worker ends on its own; the views go with the host.
    void Stop();

private:
    void OnPage(const QString& address, const QByteArray& content);
    void Show();

    QWidget* m_pHost;
    CBannerWorker m_worker;
    CKeyGuide* m_pGuide = nullptr;     // owned by the host
    CWebView* m_pWebView = nullptr;    // owned by the host
    QString m_strAddress;
    QByteArray m_content;              // the page's checked bytes
    bool m_bWebViewsAllowed = false;
    bool m_bRefused = false;           // the web engine could not be started
};
