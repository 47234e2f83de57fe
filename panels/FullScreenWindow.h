#pragma once

#include "DialogBase.h"

class CCaptureEngine;

// The full-screen window from template 135: a frameless top-level window that covers the
// screen and hosts the video while full screen is on. The main window creates a new one on
// each entry and places it; it deletes itself when its window is destroyed. Escape in it
// leaves full screen; the wheel over it zooms through the bar.
class CFullScreenWindow : public CDialogBase
{
public:
    CFullScreenWindow();

    // Shows the window over the whole screen of that size and places the engine's video in it
    // with the placement mode. Where a program places its own windows (X11) the window lies at
    // the screen's corner at the screen's size; under Wayland, where it cannot, the compositor
    // is asked to show it full screen and gives it its size later: the video is placed again
    // whenever the window's size changes.
    void ShowOverScreen(QSize screenSize, CCaptureEngine& engine, int nPlacementMode);

    bool PreTranslateMessage(const QKeyEvent& key, int nCtrlId) override;

protected:
    bool OnInitDialog() override;
    void OnClose() override;
    void OnDestroy() override;
    void OnSize(int cx, int cy) override;
    void wheelEvent(QWheelEvent* pEvent) override;

private:
    CCaptureEngine* m_pEngine = nullptr;   // the main window's, which outlives this window
};
