#pragma once

class QByteArray;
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
    // Shows content, an HTML page fetched from address, without fetching it again; what it
    // refers to is looked for relative to address. False, and the page shown stays, when the
    // web engine cannot take content that large (it takes it as a data: address of at most
    // 2 MB, percent-encoded: a megabyte of markup can come to more).
    virtual bool ShowContent(const QString& address, const QByteArray& content) = 0;
};
