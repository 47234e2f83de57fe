#pragma once

#include "DialogTemplate.h"

class QWidget;

// Dialog units to pixels, the same rule across and down. Two and a half pixels a unit
// gives controls large enough for 16-point text.
constexpr int DialogUnitsToPixels(int nUnits)
{
    return nUnits * 5 / 2;
}

// Creates the control a template describes as a child of pDialog, placed, stamped with
// its number, in its initial state and named for assistive technology after its text.
QWidget* CreateDialogControl(const ControlTemplate& control, QWidget* pDialog);

// The number a control was created with; 0 for widgets that are no template control.
int GetDlgCtrlID(const QWidget* pControl);
