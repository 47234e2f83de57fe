#pragma once

#include "DialogBase.h"

// The full-screen window from template 135: a frameless top-level window that covers the
// screen and hosts the video while full screen is on. The main window creates a new one on
// each entry and places it; it deletes itself when its window is destroyed. Escape in it
// leaves full screen; the wheel over it zooms through the bar.
class CDialogFullWindow : public CDialogBase
{
public:
    CDialogFullWindow();

    // Shows the window over the whole screen of that size. Where a program places its own
    // windows (X11) it lies at the screen's corner at the screen's size; under Wayland, where
    // it cannot, the compositor is asked to show it full screen.
    void ShowOverScreen(QSize screenSize);

    bool PreTranslateMessage(const QKeyEvent& key, int nCtrlId) override;

protected:
    bool OnInitDialog() override;
    void OnClose() override;
    void OnDestroy() override;
    void wheelEvent(QWheelEvent* pEvent) override;
};
