/*
 * Fills the About box with the program's version as it opens and turns the closing keys into its
 * OK and Cancel commands.
 */
#include "AboutDlg.h"

#include "Resource.h"
#include "SkinLibrary.h"

#include <QKeyEvent>

CAboutDlg::CAboutDlg(QWidget* pParent)
    : CDialogBase(IDD_ABOUTBOX, pParent)
{
}

bool CAboutDlg::OnInitDialog()
{
    CDialogBase::OnInitDialog();
    SkinApplyToDialog(this, QStringLiteral("Dialog"));
    // The control's own text is the pattern: arg() puts the version in place of its
    // lowest-numbered marker, such as %1.
    SetDlgItemText(IDC_ABOUT_VERSION, GetDlgItemText(IDC_ABOUT_VERSION).arg(QStringLiteral(TALWICK_VERSION)));
    return true;
}

bool CAboutDlg::PreTranslateMessage(const QKeyEvent& key, int nCtrlId)
{
    switch (key.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        OnOK();
        return true;
    case Qt::Key_Escape:
        OnCancel();
        return true;
    default:
        return CDialogBase::PreTranslateMessage(key, nCtrlId);
    }
}
