#include "DialogWeb.h"

#include "AppUtility.h"
#include "KeyGuide.h"
#include "Resource.h"
#include "UserNotice.h"
#include "WebBrowser2.h"
#include "WebEngineStart.h"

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
        if (const QString refusal = WebEngineStartRefusal(); !refusal.isEmpty()) {
            const QString message = tr("The web page %1 is not shown. %2").arg(address, refusal);
            ReportFailure(lcWeb(), message);
            m_pGuide->ShowMessage(message);
            return 1;
        }
        QWidget* pHost = GetDlgItem(IDC_WEBBROWSER);
        m_pBrowser = new CWebBrowser2(pHost);
        // The guide's layout item comes back to be deleted.
        delete pHost->layout()->replaceWidget(m_pGuide, m_pBrowser);
        m_pGuide->hide();
        m_pBrowser->show();
    }
    m_pBrowser->Navigate(address);
    return 1;
}
