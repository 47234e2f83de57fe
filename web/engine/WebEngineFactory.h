#pragma once

#include "WebViewFactory.h"

// The web engine module's factory: its views are Qt WebEngine views.
class CWebEngineFactory : public CWebViewFactory
{
public:
    CWebView* CreateBrowser(QWidget* pParent) override;
    CWebView* CreateBanner(const QString& localPage, QWidget* pParent) override;
};
