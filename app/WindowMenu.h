#pragma once

class CCaptureEngine;
class CMenu;
class CReadAloud;

// What the window's own menu shows checked and which entries it offers.
struct CWindowMenuState
{
    int nMode;                      // 0 2D, 1 3D, 2 web
    const CCaptureEngine& engine;
    const CReadAloud* pReader;      // null: no reading aloud
    bool bTextViewShown;
};

// The main window's own menu, opened on its empty area: the three modes (the current one
// checked) and the About box; in 2D mode the picture's colour pairs, reading line and strip,
// turn, mirror and camera settings; outside web mode reading aloud's entries. Each entry runs
// its command number on the main window.
void BuildWindowMenu(CMenu& menu, const CWindowMenuState& state);
