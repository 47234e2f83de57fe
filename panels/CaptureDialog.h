#pragma once

#include <QDialog>

// Look and place shared by the camera dialogs: modal to the given window only, owned by it,
// its top-left corner at (30, 30) in that window, and text large enough for low vision. Opened
// with open() and deleted once closed: the program goes on while it is shown.
class CCaptureDialog : public QDialog
{
    Q_OBJECT
public:
    static constexpr int MinimumPointSize = 16;

    CCaptureDialog(QWidget* pOwner, const QString& strTitle);

protected:
    void showEvent(QShowEvent* pEvent) override;
};
