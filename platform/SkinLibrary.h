#pragma once

#include <QString>

#include <string>

class CMenu;
class CSkinFile;
class QWidget;

// The skin library: dialogs, controls and popup menus drawn from the named looks of one
// skin file (Kestrin.smf beside the program). Every call works without a skin (not
// initialised, file missing or unreadable, name unknown): the window is then drawn by
// the platform's own style and the call reports false.

// Flags of SkinTrackPopupMenu.
constexpr unsigned TPM_RIGHTBUTTON = 0x0002;   // the right mouse button chooses items too
constexpr unsigned TPM_RETURNCMD = 0x0100;     // return the chosen command, send nothing

// Ready for the calls below; once at start-up.
bool SkinInitialize();
// Forgets the skin; once at exit. Skinned windows fall back to the platform's style.
void SkinShutdown();
// Loads the skin file, replacing the skin loaded before. False when the library is not
// initialised or the file cannot be used (the windows then stay unskinned). Once loaded, the
// windows Qt makes itself take the colours of the skin's "Dialog" section and readable print.
bool SkinLoadFile(const std::string& strPath);

// Background and plain controls of a dialog from a section.
bool SkinApplyToDialog(QWidget* pDialog, const QString& strSection);
// A control drawn with a control look; applying another name swaps the look at once.
// The section must exist in the skin too.
bool SkinApplyToControl(QWidget* pControl, const QString& strSkin, const QString& strSection);
// The text shown with the control and its accessible name; a button's tooltip gives the
// text with the keys that press it. (Applying a look gives a button without text its
// tooltip from the template's name.)
bool SkinSetControlText(QWidget* pControl, const QString& strText);
// Ties a menu to its owner window before it is tracked.
bool SkinAttachMenu(QWidget* pOwner, CMenu* pMenu);
// Shows the menu at (x, y) in screen coordinates, modally, drawn with the menu look.
// With TPM_RETURNCMD: returns the chosen command number, 0 when none was chosen.
// Without it: the chosen command is posted to pOwner's dialog as an ordinary command
// (OnCommand, after this call has returned); returns 1 when the menu was shown.
// Returns 0 without a menu.
int SkinTrackPopupMenu(CMenu* pMenu, const QString& strSkin, unsigned nFlags, int x, int y, QWidget* pOwner);

// The control look last applied to a control; empty when none.
QString SkinGetControlSkin(const QWidget* pControl);
// The loaded skin; nullptr while the library is not initialised.
const CSkinFile* SkinGetFile();
