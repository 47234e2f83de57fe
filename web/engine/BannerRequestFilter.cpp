#include "BannerRequestFilter.h"

#include <QLoggingCategory>

// The module reports under the program's web category.
Q_LOGGING_CATEGORY(lcWebEngine, "talwick.web")

namespace {

bool IsMainFrame(QWebEngineUrlRequestInfo::ResourceType type)
{
    return type == QWebEngineUrlRequestInfo::ResourceTypeMainFrame
        || type == QWebEngineUrlRequestInfo::ResourceTypeNavigationPreloadMainFrame;
}

} // namespace

CBannerRequestFilter::CBannerRequestFilter(const QString& localPage, QObject* pParent)
    : QWebEngineUrlRequestInterceptor(pParent)
    , m_strLocalPage(localPage)
{
}

void CBannerRequestFilter::SetPage(const QUrl& page)
{
    m_page = page.adjusted(QUrl::RemoveFragment);
    m_bContentPage = false;
}

void CBannerRequestFilter::SetContentPage()
{
    m_page.clear();
    m_bContentPage = true;
}

bool CBannerRequestFilter::IsPage(const QUrl& url) const
{
    return !m_page.isEmpty() && url.adjusted(QUrl::RemoveFragment) == m_page;
}

void CBannerRequestFilter::interceptRequest(QWebEngineUrlRequestInfo& info)
{
    const QUrl url = info.requestUrl();
    const QString scheme = url.scheme();
    const bool bWeb = scheme == QLatin1String("http") || scheme == QLatin1String("https");
    // The one file: the program's own page, as the top-level page.
    const bool bLocalPage = url.isLocalFile() && url.toLocalFile() == m_strLocalPage;
    const bool bMainFrame = IsMainFrame(info.resourceType());
    // The content itself: the page admits one such navigation, its own, for each content.
    const bool bContent = m_bContentPage && scheme == QLatin1String("data");
    const bool bAllowed = bMainFrame ? (IsPage(url) && (bWeb || bLocalPage)) || bContent : bWeb;
    if (!bAllowed) {
        qCInfo(lcWebEngine).noquote() << "banner request blocked:" << url.toDisplayString();
        info.block(true);
        return;
    }
    // A compressed body can unpack to gigabytes in the renderer: none is asked for.
    info.setHttpHeader("Accept-Encoding", "identity");
}
