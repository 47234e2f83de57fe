#pragma once

#include <QString>

class QWidget;
struct CSkinLook;
struct CSkinScheme;

// Qt style sheet fragments that draw a look. Font sizes come from the widgets, which the
// dialog base has made readable; the sheets make text bold and frames thick.

// A dialog's background and the plain controls in it (labels, edits, unskinned buttons).
QString DialogStyleSheet(const CSkinScheme& scheme);
// A popup menu; the chosen item in the pressed colours inside a focus-coloured frame,
// checked items marked with the menu look's glyph when it has one.
QString MenuStyleSheet(const CSkinLook& look);
// A control that is no button: a tab frame, a list view, any other widget.
QString ControlStyleSheet(const CSkinScheme& scheme, const QWidget& control);
