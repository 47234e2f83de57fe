/*
 * Fills one host control with a guide label and swaps in a browser widget once a page can be
 * shown. OnInitDialog must run before OpenPage, which replaces the guide made there. Later calls
 * reuse that browser; a failed call leaves the guide in place, so the next one asks for the
 * factory again.
 */
#include "DialogWeb.h"

#include "AppUtility.h"
#include "KeyGuide.h"
#include "Resource.h"
#include "UserNotice.h"
#include "WebEngineModule.h"
#include "WebView.h"
#include "WebViewFactory.h"

#include <QLayout>
#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcWeb)

CDialogWeb::CDialogWeb(QWidget* pParent)
    : CDialogBase(IDD_DIALOGWEB, pParent)
{
}

bool CDialogWeb::OnInitDialog()
{
    CDialogBase::OnInitDialog();
    // The host's layout makes the guide, and later the browser, fill the control.
    m_pGuide = new CKeyGuide;
    GetDlgItem(IDC_WEBBROWSER)->layout()->addWidget(m_pGuide);
    m_bInitialized = 1;
    return true;
}

void CDialogWeb::OnSize(int cx, int cy)
{
    CDialogBase::OnSize(cx, cy);
    // Until OnInitDialog has run, the flag keeps the control from being looked up.
    if (m_bInitialized)
        GetDlgItem(IDC_WEBBROWSER)->setGeometry(rect());
}

int CDialogWeb::OpenPage(const QString& text)
{
    QString address = text;
    if (text.size() < 4 || text.left(4).compare(QLatin1String("http"), Qt::CaseInsensitive) != 0)
        address = QStringLiteral("file://") + QString::fromStdString(CAppUtility().GetAppFolder())
                  + QLatin1Char('/') + text;
    if (!m_pBrowser) {
        CWebEngineModule& module = CWebEngineModule::Instance();
        CWebViewFactory* pFactory = module.GetFactory();
        if (!pFactory) {
            const QString message = tr("The web page %1 is not shown. %2").arg(address, module.GetFailure());
            ReportFailure(lcWeb(), message);
            m_pGuide->ShowMessage(message);
            return 1;
        }
        QWidget* pHost = GetDlgItem(IDC_WEBBROWSER);
        m_pBrowser = pFactory->CreateBrowser(pHost);
        // The guide's layout item comes back to be deleted.
        delete pHost->layout()->replaceWidget(m_pGuide, m_pBrowser->GetWidget());
        // The layout swap does not delete the guide: it stays a child of the host, so it must be
        // hidden, and GetGuide stays valid.
        m_pGuide->hide();
        m_pBrowser->GetWidget()->show();
    }
    m_pBrowser->ShowPage(address);
    return 1;
}
