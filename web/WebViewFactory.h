#pragma once

class CWebView;
class QString;
class QWidget;

// What the web engine module makes: the web panel's browser and the banner's browser.
class CWebViewFactory
{
public:
    virtual ~CWebViewFactory() = default;

    virtual CWebView* CreateBrowser(QWidget* pParent) = 0;
    // The banner's browser shows only the page it was last told to show; of files, only
    // localPage (the program's own page).
    virtual CWebView* CreateBanner(const QString& localPage, QWidget* pParent) = 0;
};

// The module's one entry point, looked up by this name: the factory, which lives as long as
// the module.
using WebViewFactoryEntry = CWebViewFactory* (*)();
inline constexpr char kWebViewFactoryEntry[] = "TalwickWebViewFactory";
