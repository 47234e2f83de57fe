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
    m_pPage = new CBannerPage(pProfile, *m_pFilter, this);
    // A profile must outlive its pages: it goes with the page, after it, and takes the filter
    // along. The view deletes the page it owns.
    pProfile->setParent(m_pPage);
    setPage(m_pPage);
}

void CBannerBrowser::ShowPage(const QString& address)
{
    const QUrl url = QUrl::fromUserInput(address);
    m_pFilter->SetPage(url.isLocalFile() ? url : QUrl());
    Navigate(address);
}

bool CBannerBrowser::ShowContent(const QString& address, const QByteArray& content)
{
    m_pFilter->SetContentPage();
    m_pPage->ExpectContent();
    return CWebBrowser2::ShowContent(address, content);
}
