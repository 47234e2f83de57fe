/*
 * Prepares the common frame of the camera dialogs: title, modality and font in the constructor,
 * the position each time the dialog is shown.
 */
#include "CaptureDialog.h"

#include <algorithm>

CCaptureDialog::CCaptureDialog(QWidget* pOwner, const QString& strTitle) : QDialog(pOwner)
{
    setWindowTitle(strTitle);
    setWindowModality(Qt::WindowModal);
    setAttribute(Qt::WA_DeleteOnClose);
    QFont large = font();
    large.setPointSize(std::max(large.pointSize(), MinimumPointSize));
    setFont(large);
}

void CCaptureDialog::showEvent(QShowEvent* pEvent)
{
    QDialog::showEvent(pEvent);
    if (parentWidget())
        move(parentWidget()->mapToGlobal(QPoint(30, 30)));
}
