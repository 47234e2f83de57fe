#include "WebBrowser2.h"

#include <QUrl>

CWebBrowser2::CWebBrowser2(QWidget* pParent)
    : QWebEngineView(pParent)
{
}

void CWebBrowser2::Navigate(const QString& address)
{
    load(QUrl::fromUserInput(address));
}

bool CWebBrowser2::ShowContent(const QString& address, const QByteArray& content)
{
    // The engine's limit on an address, which the content's data: address must keep to.
    constexpr qsizetype kMaxAddress = 2 * 1024 * 1024;
    static const QByteArray kPrefix = "data:text/html,";
    if (kPrefix.size() + content.toPercentEncoding().size() > kMaxAddress)
        return false;
    setContent(content, QStringLiteral("text/html"), QUrl::fromUserInput(address));
    return true;
}
