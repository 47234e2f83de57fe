#pragma once

#include <initializer_list>

class CDialogBase;
class QKeyEvent;

// A panel's keyboard shortcut pressed while the keyboard focus is elsewhere in the main
// window (the media list, a mode button) runs on the panel that is shown: its command is
// posted when its control is shown and enabled. True when a panel took the key.
bool ForwardPanelShortcut(const QKeyEvent& key, std::initializer_list<CDialogBase*> panels);
