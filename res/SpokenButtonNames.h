#pragma once

#include <QString>

// What a screen reader and a tooltip call a button whose caption does not say what it does
// (the 3D panel's record button is captioned "Freeze", two different buttons "Mode"); the
// caption itself stays as it is.
// Empty for every other button: its caption is its name.
QString SpokenButtonName(int nTemplateId, int nControlId);
