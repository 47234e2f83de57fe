#pragma once

#include "WebBrowser2.h"

class CBannerRequestFilter;

// The banner's browser: a web browser control with a private profile of its own (nothing
// shared with the web panel, nothing kept on disk) whose requests pass CBannerRequestFilter.
class CBannerBrowser : public CWebBrowser2
{
    Q_OBJECT

public:
    // localPage: the program's own page, the one file the banner may show.
    explicit CBannerBrowser(const QString& localPage, QWidget* pParent = nullptr);

    // Shows the banner worker's address (a checked web page or the program's local page);
    // from then on that is the only top-level page the browser loads.
    void ShowPage(const QString& address) override;

private:
    CBannerRequestFilter* m_pFilter;
};
