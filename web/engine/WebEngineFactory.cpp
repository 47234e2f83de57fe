#include "WebEngineFactory.h"

#include "BannerBrowser.h"

CWebView* CWebEngineFactory::CreateBrowser(QWidget* pParent)
{
    return new CWebBrowser2(pParent);
}

CWebView* CWebEngineFactory::CreateBanner(const QString& localPage, QWidget* pParent)
{
    return new CBannerBrowser(localPage, pParent);
}

extern "C" Q_DECL_EXPORT CWebViewFactory* TalwickWebViewFactory()
{
    static CWebEngineFactory factory;
    return &factory;
}
