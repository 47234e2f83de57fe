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
