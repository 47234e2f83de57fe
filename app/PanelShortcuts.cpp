/*
 * Offers the key to the visible panels in the given order until one takes it.
 */
#include "PanelShortcuts.h"

#include "DialogBase.h"

bool ForwardPanelShortcut(const QKeyEvent& key, std::initializer_list<CDialogBase*> panels)
{
    for (CDialogBase* pPanel : panels) {
        if (pPanel && pPanel->isVisible() && pPanel->PostShortcutCommand(key))
            return true;
    }
    return false;
}
