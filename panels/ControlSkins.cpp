/*
 * Walks a skin table and gives each control its look first and its text second; a text id of 0
 * leaves the text alone.
 */
#include "ControlSkins.h"

#include "DialogBase.h"
#include "SkinLibrary.h"
#include "StringTable.h"

void ApplyControlSkins(const CDialogBase& dialog, std::span<const CControlSkin> skins, const QString& strSection)
{
    for (const CControlSkin& skin : skins) {
        QWidget* pControl = dialog.GetDlgItem(skin.nId);
        SkinApplyToControl(pControl, QString::fromLatin1(skin.pszSkin), strSection);
        if (skin.nTextId != 0)
            SkinSetControlText(pControl, LoadString(skin.nTextId));
    }
}
