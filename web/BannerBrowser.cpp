#include "BannerBrowser.h"

#include "BannerPage.h"
#include "BannerRequestFilter.h"

#include <QWebEngineProfile>

CBannerBrowser::CBannerBrowser(QWidget* pParent)
    : CWebBrowser2(pParent)
    // Without a storage name the profile is off the record. Made before the filter, so that
    // the filter outlives it.
    , m_pProfile(new QWebEngineProfile(this))
    , m_pFilter(new CBannerRequestFilter(this))
{
    m_pProfile->setUrlRequestInterceptor(m_pFilter);
    setPage(new CBannerPage(m_pProfile, *m_pFilter, this));
}

CBannerBrowser::~CBannerBrowser()
{
    // A page must go before its profile.
    delete page();
}

void CBannerBrowser::ShowPage(const QString& address)
{
    m_pFilter->SetPage(QUrl::fromUserInput(address));
    Navigate(address);
}
