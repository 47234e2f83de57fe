#include "DialogWeb.h"

#include "AppUtility.h"
#include "Resource.h"

#include <QLayout>

CDialogWeb::CDialogWeb(QWidget* pParent)
    : CDialogBase(IDD_DIALOGWEB, pParent)
{
}

bool CDialogWeb::OnInitDialog()
{
    CDialogBase::OnInitDialog();
    // The host's layout makes the browser fill the control.
    GetDlgItem(IDC_WEBBROWSER)->layout()->addWidget(&m_browser);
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
    m_browser.Navigate(address);
    return 1;
}
