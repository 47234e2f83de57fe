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

    // The next top-level navigation to a data: address is the program's own content (which
    // is shown through one); any other is refused, so a page cannot swap itself for one.
    void ExpectContent() { m_bContentExpected = true; }

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool bMainFrame) override;

private:
    const CBannerRequestFilter& m_filter;
    bool m_bContentExpected = false;
};
