#pragma once

#include <QString>

#include <span>

class CDialogBase;

// One row of a skin table: the control look a control of a dialog is drawn with and the
// string-table text it shows (0 for none).
struct CControlSkin
{
    int nId;
    const char* pszSkin;
    int nTextId;
};

// Applies the rows in their order, each look from the skin section given, each text right
// after its look.
void ApplyControlSkins(const CDialogBase& dialog, std::span<const CControlSkin> skins, const QString& strSection);
