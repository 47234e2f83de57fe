#pragma once

#include "WebView.h"

#include <QWebEngineView>

// A web browser control: shows the page at an address. Used by the web panel and the banner.
class CWebBrowser2 : public QWebEngineView, public CWebView
{
    Q_OBJECT

public:
    explicit CWebBrowser2(QWidget* pParent = nullptr);

    // Loads address: a URL ("http://...", "file://...") or an absolute file path.
    void Navigate(const QString& address);

    QWidget* GetWidget() override { return this; }
    void ShowPage(const QString& address) override { Navigate(address); }
    bool ShowContent(const QString& address, const QByteArray& content) override;
};
