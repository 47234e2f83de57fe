#pragma once

#include <functional>

class CCaptureEngine;
class CDialogBase;

// The popup of a control panel's "Device" button: the cameras by their friendly names, each
// with the command number of its place in the engine's device list plus one, the camera in
// use checked, opened just above the button. The panels differ in which cameras they list,
// how the popup is tracked and how they switch to the chosen camera.
struct CCameraMenuStyle
{
    // Which cameras are listed, by device index; null lists every camera.
    std::function<bool(int nIndex)> isListed;
    // Ties the popup to the panel before it opens.
    bool bAttachToPanel = false;
    // Flags of SkinTrackPopupMenu; TPM_RETURNCMD must be among them.
    unsigned nTrackFlags = 0;
};

// Shows the menu above button nButtonId of the panel and returns the index of the camera
// chosen, or -1 when there is nothing to switch to: nothing chosen, the camera in use, or one
// that has gone from the device list while the menu was open.
int TrackCameraMenu(CCaptureEngine& engine, CDialogBase& panel, int nButtonId, const CCameraMenuStyle& style);
