#pragma once

#include <QUrl>
#include <QWebEngineUrlRequestInterceptor>

// What the banner's web view may load. Its top-level page only the program's own local page,
// when it was told to show it, or the content the banner worker fetched and checked (the
// listed web pages never come from the network as a top-level page). Everything else only over http and https,
// asked for uncompressed; other schemes (files, web sockets, ...) are blocked.
class CBannerRequestFilter : public QWebEngineUrlRequestInterceptor
{
    Q_OBJECT

public:
    // localPage: the program's own page, the one file allowed as the top-level page.
    explicit CBannerRequestFilter(const QString& localPage, QObject* pParent = nullptr);

    // The top-level page that may be loaded from now on.
    void SetPage(const QUrl& page);
    // From now on the top-level page is the program's content, given as a data: address (the
    // web engine shows content through one); no page is loaded by its address.
    void SetContentPage();
    // True when url is that page (its fragment aside).
    bool IsPage(const QUrl& url) const;

    void interceptRequest(QWebEngineUrlRequestInfo& info) override;

private:
    const QString m_strLocalPage;
    QUrl m_page;
    bool m_bContentPage = false;
};
