#pragma once

#include "DialogBase.h"
#include "WebBrowser2.h"

// The web panel (template 133): a child window whose browser always fills it. Create it
// with Create(parent); it shows nothing until OpenPage.
class CDialogWeb : public CDialogBase
{
    Q_OBJECT

public:
    // The browser's host control.
    static constexpr int IDC_WEBBROWSER = 1029;

    explicit CDialogWeb(QWidget* pParent = nullptr);

    // Shows text: unchanged when its first four characters are "http" in any case,
    // otherwise as the file "file://" + program folder + "/" + text. Returns 1.
    int OpenPage(const QString& text);

    CWebBrowser2 m_browser;
    int m_bInitialized = 0;

protected:
    bool OnInitDialog() override;
    void OnSize(int cx, int cy) override;
};
