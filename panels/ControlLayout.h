#pragma once

#include <span>

class CDialogBase;

// One row of a layout table: where a control of a dialog goes, in pixels of the dialog's
// client area. A row anchored to the right edge counts x from there: the control's left edge
// is at W − x for a client width W.
struct CControlPlace
{
    int nId;
    int x;
    int y;
    int cx;
    int cy;
    bool bFromRight = false;
};

// Moves the controls of the table; rows whose control the dialog lacks are skipped.
void PlaceControls(const CDialogBase& dialog, std::span<const CControlPlace> places, int nClientWidth);
