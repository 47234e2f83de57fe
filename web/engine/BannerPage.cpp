#include "BannerPage.h"

#include "BannerRequestFilter.h"

CBannerPage::CBannerPage(QWebEngineProfile* pProfile, const CBannerRequestFilter& filter, QObject* pParent)
    : QWebEnginePage(pProfile, pParent)
    , m_filter(filter)
{
}

bool CBannerPage::acceptNavigationRequest(const QUrl& url, NavigationType /*type*/, bool bMainFrame)
{
    return !bMainFrame || m_filter.IsPage(url);
}
