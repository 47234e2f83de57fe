/*
 * Decides each navigation: subframes pass, a data: address needs the flag set by ExpectContent,
 * and other addresses must match the filter's page.
 */
#include "BannerPage.h"

#include "BannerRequestFilter.h"

CBannerPage::CBannerPage(QWebEngineProfile* pProfile, const CBannerRequestFilter& filter, QObject* pParent)
    : QWebEnginePage(pProfile, pParent)
    , m_filter(filter)
{
}

bool CBannerPage::acceptNavigationRequest(const QUrl& url, NavigationType /*type*/, bool bMainFrame)
{
    if (!bMainFrame)
        return true;
    if (url.scheme() == QLatin1String("data")) {
        const bool bExpected = m_bContentExpected;
        // Spent at once, so a second data: navigation is refused.
        m_bContentExpected = false;
        return bExpected;
    }
    return m_filter.IsPage(url);
}
