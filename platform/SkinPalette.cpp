#include "SkinPalette.h"

#include "SkinLook.h"

QPalette SkinPalette(const CSkinScheme& scheme)
{
    QPalette palette(scheme.text, scheme.background);
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        const bool bDisabled = group == QPalette::Disabled;
        const QColor& text = bDisabled ? scheme.disabledText : scheme.text;
        const QColor& background = bDisabled ? scheme.disabledBackground : scheme.background;
        for (const QPalette::ColorRole role : {QPalette::Window, QPalette::Base, QPalette::AlternateBase,
                                               QPalette::Button, QPalette::ToolTipBase})
            palette.setColor(group, role, background);
        for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText,
                                               QPalette::ToolTipText, QPalette::BrightText})
            palette.setColor(group, role, text);
        // Qt draws placeholders and links in colours of its own, too faint or too dark here.
        palette.setColor(group, QPalette::PlaceholderText, scheme.disabledText);
        palette.setColor(group, QPalette::Link, bDisabled ? text : scheme.pressedText);
        palette.setColor(group, QPalette::LinkVisited, bDisabled ? text : scheme.pressedText);
        palette.setColor(group, QPalette::Highlight, scheme.pressedBackground);
        // The pressed pair in every state: the disabled text colour is not made for it.
        palette.setColor(group, QPalette::HighlightedText, scheme.pressedText);
        // Frames and bevels: the outline colour, so that edges stay visible on the background.
        palette.setColor(group, QPalette::Light, scheme.border);
        palette.setColor(group, QPalette::Midlight, scheme.border);
        palette.setColor(group, QPalette::Dark, scheme.border);
        palette.setColor(group, QPalette::Mid, scheme.border);
        palette.setColor(group, QPalette::Shadow, scheme.border);
    }
    return palette;
}
