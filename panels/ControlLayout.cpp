/*
 * Sets the geometry of controls from a layout table; a right-anchored x of 61 in a client 1000
 * wide becomes 939.
 */
#include "ControlLayout.h"

#include "DialogBase.h"

void PlaceControls(const CDialogBase& dialog, std::span<const CControlPlace> places, int nClientWidth)
{
    for (const CControlPlace& place : places) {
        if (QWidget* pControl = dialog.GetDlgItem(place.nId)) {
            const int x = place.bFromRight ? nClientWidth - place.x : place.x;
            pControl->setGeometry(x, place.y, place.cx, place.cy);
        }
    }
}
