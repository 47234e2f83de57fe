/*
 * Decides for each request of the banner's web page whether it may go out. The top-level page must
 * be the one given to SetPage, so that call has to come before the navigation; what the page loads
 * besides may come from any http or https address, but not from files.
 */
#include "BannerRequestFilter.h"

#include "BannerWorker.h"

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcWeb)

namespace {

bool IsMainFrame(QWebEngineUrlRequestInfo::ResourceType type)
{
    return type == QWebEngineUrlRequestInfo::ResourceTypeMainFrame
        || type == QWebEngineUrlRequestInfo::ResourceTypeNavigationPreloadMainFrame;
}

} // namespace

CBannerRequestFilter::CBannerRequestFilter(QObject* pParent)
    : QWebEngineUrlRequestInterceptor(pParent)
{
}

void CBannerRequestFilter::SetPage(const QUrl& page)
{
    // The fragment is dropped here and in IsPage, so a jump to "#top" within the page still counts
    // as the same page.
    m_page = page.adjusted(QUrl::RemoveFragment);
}

bool CBannerRequestFilter::IsPage(const QUrl& url) const
{
    // Before the first SetPage no address matches, and main-frame requests are blocked.
    return !m_page.isEmpty() && url.adjusted(QUrl::RemoveFragment) == m_page;
}

void CBannerRequestFilter::interceptRequest(QWebEngineUrlRequestInfo& info)
{
    const QUrl url = info.requestUrl();
    const QString scheme = url.scheme();
    const bool bWeb = scheme == QLatin1String("http") || scheme == QLatin1String("https");
    // The one file: the program's own page, as the top-level page.
    const bool bLocalPage = url.isLocalFile()
                            && url.toLocalFile() == QString::fromStdString(CBannerWorker::LocalPage());
    const bool bMainFrame = IsMainFrame(info.resourceType());
    const bool bAllowed = bMainFrame ? IsPage(url) && (bWeb || bLocalPage) : bWeb;
    if (!bAllowed) {
        qCInfo(lcWeb).noquote() << "banner request blocked:" << url.toDisplayString();
        info.block(true);
        return;
    }
    // A compressed body can unpack to gigabytes in the renderer: none is asked for.
    info.setHttpHeader("Accept-Encoding", "identity");
}
