#pragma once

#include <QObject>

class CSkinFile;
struct CSkinLook;
class QAbstractButton;

// Draws the buttons a skin was applied to: background and outline of the state, the
// glyph in the state's text colour and the button's text in bold under the glyph, or
// beside it when the button is wide and low, or not at all when the button is too small
// for both (the text stays the button's accessible name). A frame in the focus colour
// marks the button that has the keyboard focus; a dashed outline a disabled one.
class CSkinButtonPainter : public QObject
{
public:
    explicit CSkinButtonPainter(const CSkinFile& skin);

    // The smallest side a glyph is given when there is room for it.
    static constexpr int kMinimumGlyph = 48;

    static void Paint(QAbstractButton& button, const CSkinLook& look);

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

private:
    const CSkinFile& m_skin;
};
