#pragma once

#include "ControlIds.h"
#include "DialogBase.h"

class CKeyGuide;
class CWebView;

// The web panel (template 133): a child window whose content always fills it. It shows the
// key guide until OpenPage; the web browser, and with it the web engine's module, is made by
// the first OpenPage. Create it with Create(parent).
class CDialogWeb : public CDialogBase
{
    Q_OBJECT

public:
    // The browser's host control.
    static constexpr int IDC_WEBBROWSER = WebPanelControl::Browser;

    explicit CDialogWeb(QWidget* pParent = nullptr);

    // Shows text: unchanged when its first four characters are "http" in any case,
    // otherwise as the file "file://" + program folder + "/" + text. When the web engine
    // cannot run or its module cannot be loaded, says why, on the panel and to the user.
    // Returns 1.
    int OpenPage(const QString& text);
    // The browser; null until OpenPage made it.
    CWebView* GetBrowser() const { return m_pBrowser; }
    // The key guide shown while there is no page, or why there is none.
    CKeyGuide* GetGuide() const { return m_pGuide; }

    int m_bInitialized = 0;

protected:
    bool OnInitDialog() override;
    void OnSize(int cx, int cy) override;

private:
    CKeyGuide* m_pGuide = nullptr;
    CWebView* m_pBrowser = nullptr;
};
