#pragma once

#include "DialogBase.h"

// The About box from template 100: the program's icon, name and version, and OK.
class CAboutDlg : public CDialogBase
{
public:
    explicit CAboutDlg(QWidget* pParent = nullptr);

    // Enter and Escape close the box, as in any message box.
    bool PreTranslateMessage(const QKeyEvent& key, int nCtrlId) override;

protected:
    bool OnInitDialog() override;
};
