/*
 * Builds Qt style sheet text from the colours of a skin look. Each public function picks a sheet
 * with named placeholders such as %text, and Fill puts the scheme's colours in their place.
 * Nothing is kept between calls and no widget is changed here: the caller gets a string and sets
 * it where it is needed. The menu sheet alone also uses the look's glyph.
 */
#include "SkinStyleSheet.h"

#include "SkinGlyph.h"
#include "SkinLook.h"

#include <QAbstractItemView>
#include <QTabWidget>

namespace {

// Fills %text, %background, ... with the scheme's colours.
QString Fill(QString sheet, const CSkinScheme& scheme)
{
    // No name here begins with another one, so the order of the replacements does not matter. A
    // new name such as "%textFrame" would have to stand before "%text", or its first five
    // characters would be replaced on their own.
    const std::pair<const char*, const QColor*> kColours[] = {
        {"%pressedText", &scheme.pressedText},
        {"%pressedBackground", &scheme.pressedBackground},
        {"%disabledText", &scheme.disabledText},
        {"%disabledBackground", &scheme.disabledBackground},
        {"%text", &scheme.text},
        {"%background", &scheme.background},
        {"%focus", &scheme.focus},
        {"%border", &scheme.border},
    };
    // QColor::name() gives "#rrggbb", so an alpha value in the scheme is dropped.
    for (const auto& [pszName, pColour] : kColours)
        sheet.replace(QLatin1String(pszName), pColour->name());
    return sheet;
}

} // namespace

// Rules of equal weight override each other in the order written, so the focus rule for buttons
// comes last: a pressed button with the focus keeps the pressed colours and gets the 4px frame.
// The disabled rules set only the border style and so keep the 2px width and colour of the plain
// rule.
QString DialogStyleSheet(const CSkinScheme& scheme)
{
    // Only the dialog's own controls: the windows Qt opens over it (message boxes, file
    // pickers, tooltips, its own dialogs) are its children too, and keep the application's
    // readable palette instead of light text on their light background.
    return Fill(QStringLiteral(
                    "CDialogBase { background-color: %background; color: %text; }"
                    "CDialogBase > QLabel:!window { color: %text; background: transparent; font-weight: bold; }"
                    "CDialogBase > QLabel:disabled:!window { color: %disabledText; }"
                    "CDialogBase > QLineEdit { color: %text; background-color: %background; border: 2px solid %border;"
                    " selection-color: %pressedText; selection-background-color: %pressedBackground; }"
                    "CDialogBase > QLineEdit:focus { border: 4px solid %focus; }"
                    "CDialogBase > QLineEdit:disabled { color: %disabledText; background-color: %disabledBackground;"
                    " border-style: dashed; }"
                    "CDialogBase > QPushButton { color: %text; background-color: %background;"
                    " border: 2px solid %border; font-weight: bold; padding: 6px 12px; }"
                    "CDialogBase > QPushButton:pressed, CDialogBase > QPushButton:checked { color: %pressedText;"
                    " background-color: %pressedBackground; }"
                    "CDialogBase > QPushButton:disabled { color: %disabledText; background-color: %disabledBackground;"
                    " border-style: dashed; }"
                    "CDialogBase > QPushButton:focus { border: 4px solid %focus; }"),
                scheme);
}

QString MenuStyleSheet(const CSkinLook& look)
{
    // Items carry a transparent 3px border so that the text does not shift when the chosen item
    // gets its visible one.
    QString sheet = Fill(QStringLiteral(
                    "QMenu { color: %text; background-color: %background; border: 3px solid %border;"
                    " font-weight: bold; padding: 4px; }"
                    "QMenu::item { padding: 10px 32px 10px 40px; border: 3px solid transparent; }"
                    "QMenu::item:selected { color: %pressedText; background-color: %pressedBackground;"
                    " border: 3px solid %focus; }"
                    "QMenu::item:disabled { color: %disabledText; background-color: %disabledBackground; }"
                    "QMenu::separator { height: 3px; background-color: %border; margin: 6px 8px; }"
                    "QMenu::indicator { width: 28px; height: 28px; }"),
                look.scheme);
    // The path is added after Fill has run, so a path that happens to contain "%text" stays as it
    // is. Without a glyph the indicator keeps its 28px space but gets no picture from this sheet.
    if (look.pGlyph)
        sheet += QStringLiteral("QMenu::indicator:checked { image: url(\"%1\"); }").arg(look.pGlyph->GetPath());
    return sheet;
}

QString ControlStyleSheet(const CSkinScheme& scheme, const QWidget& control)
{
    if (qobject_cast<const QTabWidget*>(&control)) {
        return Fill(QStringLiteral("QTabWidget { background-color: %background; }"
                                   "QTabWidget::pane { background-color: %background; border: 3px solid %border; }"),
                    scheme);
    }
    // The cast also accepts derived classes, so lists, tables and trees all come here.
    if (qobject_cast<const QAbstractItemView*>(&control)) {
        return Fill(QStringLiteral(
                        "QAbstractItemView { color: %text; background-color: %background;"
                        " border: 2px solid %border; }"
                        "QAbstractItemView:focus { border: 4px solid %focus; }"
                        "QAbstractItemView:disabled { color: %disabledText; background-color: %disabledBackground; }"
                        "QAbstractItemView::item:selected { color: %pressedText;"
                        " background-color: %pressedBackground; border: 3px solid %focus; }"),
                    scheme);
    }
    // The star matches every widget the sheet reaches, so children of the control take these
    // colours too.
    return Fill(QStringLiteral("* { color: %text; background-color: %background; }"), scheme);
}
