#pragma once

#include <QUrl>
#include <QWebEngineUrlRequestInterceptor>

// What the banner's web view may load. Its top-level page only the one it was told to show:
// a listed page the banner worker fetched first (a plain web page, uncompressed and within
// the size limit) or the program's own local page. Everything else only over http and https,
// asked for uncompressed; other schemes (files, web sockets, ...) are blocked.
class CBannerRequestFilter : public QWebEngineUrlRequestInterceptor
{
    Q_OBJECT

public:
    // localPage: the program's own page, the one file allowed as the top-level page.
    explicit CBannerRequestFilter(const QString& localPage, QObject* pParent = nullptr);

    // The top-level page that may be loaded from now on.
    void SetPage(const QUrl& page);
    // True when url is that page (its fragment aside).
    bool IsPage(const QUrl& url) const;

    void interceptRequest(QWebEngineUrlRequestInfo& info) override;

private:
    const QString m_strLocalPage;
    QUrl m_page;
};
