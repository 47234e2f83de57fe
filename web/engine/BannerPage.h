#pragma once

#include <QWebEnginePage>

class CBannerRequestFilter;

// The banner's page: it goes to no other top-level page than the one its filter allows, so a
// link or a script in a banner cannot take the banner elsewhere; the page shown stays.
class CBannerPage : public QWebEnginePage
{
    Q_OBJECT

public:
    CBannerPage(QWebEngineProfile* pProfile, const CBannerRequestFilter& filter, QObject* pParent = nullptr);

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool bMainFrame) override;

private:
    const CBannerRequestFilter& m_filter;
};
