#pragma once

#include "WebBrowser2.h"

class CBannerPage;
class CBannerRequestFilter;

// The banner's browser: a web browser control with a private profile of its own (nothing
// shared with the web panel, nothing kept on disk) whose requests pass CBannerRequestFilter.
class CBannerBrowser : public CWebBrowser2
{
    Q_OBJECT

public:
    // localPage: the program's own page, the one file the banner may show.
    explicit CBannerBrowser(const QString& localPage, QWidget* pParent = nullptr);

    // Shows the program's local page; from then on that is the only top-level page the
    // browser loads. Any other address loads nothing: web pages come as content.
    void ShowPage(const QString& address) override;
    // Shows a web page the banner worker fetched and checked, exactly the bytes it checked:
    // fetched again, a page could come back different (larger, say). From then on no
    // top-level page is loaded from the network, not even this one's address.
    bool ShowContent(const QString& address, const QByteArray& content) override;

private:
    CBannerRequestFilter* m_pFilter;
    CBannerPage* m_pPage;
};
