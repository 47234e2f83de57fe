/*
 * Switches the banner between the key guide and a web view. Pages from the worker are stored by
 * OnPage, and Show then picks the widget from the stored state, so a page that arrives before
 * AllowWebViews is kept and shown once that is called.
 */
#include "BannerView.h"

#include "KeyGuide.h"
#include "UserNotice.h"
#include "WebEngineModule.h"
#include "WebView.h"
#include "WebViewFactory.h"

#include <QCoreApplication>
#include <QLayout>
#include <QWidget>

Q_DECLARE_LOGGING_CATEGORY(lcWeb)

CBannerView::CBannerView(QWidget* pHost)
    : m_pHost(pHost)
    , m_pGuide(new CKeyGuide)
{
    m_pHost->layout()->addWidget(m_pGuide);
}

void CBannerView::Start(QObject* pReceiver)
{
    m_worker.Start(pReceiver, [this](const QString& address, const QByteArray& content) { OnPage(address, content); });
}

void CBannerView::AllowWebViews()
{
    m_bWebViewsAllowed = true;
    Show();
}

void CBannerView::Stop()
{
    // The worker's pages need the views, which go with the host.
    m_worker.Stop();
    // The widgets belong to the host. Without a guide Show returns at once, so a late call does
    // not touch them.
    m_pWebView = nullptr;
    m_pGuide = nullptr;
}

void CBannerView::OnPage(const QString& address, const QByteArray& content)
{
    m_strAddress = address;
    m_content = content;
    Show();
}

void CBannerView::Show()
{
    if (!m_pGuide)
        return;
    // The program's own page needs no web engine: the key guide draws it.
    const bool bLocal = m_strAddress.isEmpty() || m_strAddress == QString::fromStdString(CBannerWorker::LocalPage());
    if (bLocal || !m_bWebViewsAllowed || m_bRefused) {
        if (m_pWebView)
            m_pWebView->GetWidget()->hide();
        m_pGuide->show();
        return;
    }
    if (!m_pWebView) {
        CWebEngineModule& module = CWebEngineModule::Instance();
        CWebViewFactory* pFactory = module.GetFactory();
        if (!pFactory) {
            // Remembered so that the engine is not tried, nor the failure reported, again for
            // later pages. The guide has not been hidden yet at this point and stays visible.
            m_bRefused = true;
            ReportFailure(lcWeb(), QCoreApplication::translate("Talwick", "The banner %1 is not shown. %2")
                                       .arg(m_strAddress, module.GetFailure()));
            return;
        }
        m_pWebView = pFactory->CreateBanner(QString::fromStdString(CBannerWorker::LocalPage()), m_pHost);
        m_pHost->layout()->addWidget(m_pWebView->GetWidget());
    }
    m_pGuide->hide();
    m_pWebView->GetWidget()->show();
    if (!m_pWebView->ShowContent(m_strAddress, m_content))
        ReportFailure(lcWeb(), QCoreApplication::translate("Talwick", "The banner page %1 is too large to be shown.")
                                   .arg(m_strAddress));
}
