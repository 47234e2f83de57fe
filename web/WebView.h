#pragma once

class QString;
class QWidget;

// A web view made by the web engine module: a widget that shows web pages. The rest of the
// program sees only this, so that it neither links nor starts the web engine until a page
// must really be shown. The widget owns the view: its parent deletes both.
class CWebView
{
public:
    virtual ~CWebView() = default;

    virtual QWidget* GetWidget() = 0;
    // Loads address: a URL ("http://...", "file://...") or an absolute file path.
    virtual void ShowPage(const QString& address) = 0;
};
