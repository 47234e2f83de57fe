#pragma once

#include <QString>
#include <Qt>

#include <span>

// The keyboard shortcuts of the panels' buttons, keyed by dialog template and control
// number. One table serves the key routing (a key press runs the button's command) and the
// buttons' tooltips (the text plus its keys).

// Who acts on a shortcut key.
enum class ShortcutRoute
{
    Table,    // the key routing runs the control's command from this table
    Dialog,   // the dialog's own key handling does (arrows, Escape, Ctrl+1/2/3): named only
};

struct KeyboardShortcut
{
    int nTemplateId;
    int nControlId;
    int nKey;              // Qt::Key
    bool bCtrl;            // with Ctrl held (the keypad does not matter)
    const char* pszName;   // the key as the tooltip names it
    ShortcutRoute route;
    bool bShift = false;   // only with Shift held; otherwise Shift does not matter
};

// Every row of the table.
std::span<const KeyboardShortcut> GetKeyboardShortcuts();

// The control of dialog template nTemplateId whose command this key runs through the
// table; 0 when none. Alt and Meta combinations are nobody's shortcut.
int FindShortcutControl(int nTemplateId, int nKey, Qt::KeyboardModifiers modifiers);

// The names of the keys of a control, "F11" or "+, =" (in table order); empty for none.
QString ShortcutKeyNames(int nTemplateId, int nControlId);
