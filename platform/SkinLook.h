#pragma once

#include <QColor>
#include <QString>

#include <memory>

class CSkinGlyph;

// Colours of a look. Glyphs are drawn in the text colour of the state.
struct CSkinScheme
{
    QColor text;
    QColor background;
    QColor pressedText;          // pressed or checked buttons, the chosen menu item
    QColor pressedBackground;
    QColor disabledText;
    QColor disabledBackground;
    QColor focus;                // frame around the control that has the keyboard focus
    QColor border;               // outline of controls
};

// What a section, menu or control skin name stands for.
struct CSkinLook
{
    QString strName;
    CSkinScheme scheme;
    std::shared_ptr<const CSkinGlyph> pGlyph;   // a button's glyph, a menu's check mark; may be null
};
