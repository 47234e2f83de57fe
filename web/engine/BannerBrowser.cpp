#include "BannerBrowser.h"

#include "BannerPage.h"
#include "BannerRequestFilter.h"

#include <QWebEngineProfile>

CBannerBrowser::CBannerBrowser(const QString& localPage, QWidget* pParent)
    : CWebBrowser2(pParent)
    , m_pFilter(new CBannerRequestFilter(localPage))
{
    // Without a storage name the profile is off the record.
    auto* pProfile = new QWebEngineProfile;
    pProfile->setUrlRequestInterceptor(m_pFilter);
    m_pFilter->setParent(pProfile);
    auto* pPage = new CBannerPage(pProfile, *m_pFilter, this);
    // A profile must outlive its pages: it goes with the page, after it, and takes the filter
    // along. The view deletes the page it owns.
    pProfile->setParent(pPage);
    setPage(pPage);
}

void CBannerBrowser::ShowPage(const QString& address)
{
    m_pFilter->SetPage(QUrl::fromUserInput(address));
    Navigate(address);
}
