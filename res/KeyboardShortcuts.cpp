#include "KeyboardShortcuts.h"

#include "ControlIds.h"
#include "Resource.h"

#include <QStringList>

namespace {

constexpr auto T = ShortcutRoute::Table;
constexpr auto D = ShortcutRoute::Dialog;

// Letters and signs that never collide with the keys the windows already give a meaning:
// Escape and Enter (swallowed), the arrows (3D offsets, moving in the media list), Space
// (presses the focused button), Delete, F5, Ctrl+A/C/X (media list), Ctrl+1/2/3 and F1.
// A function has the same key on every surface it appears on.
constexpr KeyboardShortcut kShortcuts[] = {
    // 2D panel.
    {IDD_DIALOG2D, Panel2DControl::ZoomIn, Qt::Key_Plus, false, "+", T},
    {IDD_DIALOG2D, Panel2DControl::ZoomIn, Qt::Key_Equal, false, "=", T},
    {IDD_DIALOG2D, Panel2DControl::ZoomOut, Qt::Key_Minus, false, "-", T},
    {IDD_DIALOG2D, Panel2DControl::ZoomFull, Qt::Key_0, false, "0", T},
    {IDD_DIALOG2D, Panel2DControl::Contrast, Qt::Key_C, false, "C", T},
    {IDD_DIALOG2D, Panel2DControl::Invert, Qt::Key_I, false, "I", T},
    {IDD_DIALOG2D, Panel2DControl::Freeze, Qt::Key_F, false, "F", T},
    {IDD_DIALOG2D, Panel2DControl::Capture, Qt::Key_S, false, "S", T},
    {IDD_DIALOG2D, Panel2DControl::FullScreen, Qt::Key_F11, false, "F11", T},
    {IDD_DIALOG2D, Panel2DControl::Device, Qt::Key_D, false, "D", T},
    // Reading aloud has the same keys in every mode, 3D too: the reader handles them itself.
    {IDD_DIALOG2D, Panel2DControl::Read, Qt::Key_T, false, "T", D},

    // 3D panel. The panel itself moves the right eye with the arrows; Shift with an arrow
    // moves it from anywhere in the main window, where plain arrows move in the media list.
    {IDD_DIALOG3D, Panel3DControl::ZoomIn, Qt::Key_Plus, false, "+", T},
    {IDD_DIALOG3D, Panel3DControl::ZoomIn, Qt::Key_Equal, false, "=", T},
    {IDD_DIALOG3D, Panel3DControl::ZoomOut, Qt::Key_Minus, false, "-", T},
    {IDD_DIALOG3D, Panel3DControl::ZoomFull, Qt::Key_0, false, "0", T},
    {IDD_DIALOG3D, Panel3DControl::Capture, Qt::Key_S, false, "S", T},
    {IDD_DIALOG3D, Panel3DControl::Record, Qt::Key_R, false, "R", T},
    {IDD_DIALOG3D, Panel3DControl::FullScreen, Qt::Key_F11, false, "F11", T},
    {IDD_DIALOG3D, Panel3DControl::Device, Qt::Key_D, false, "D", T},
    {IDD_DIALOG3D, Panel3DControl::StereoMode, Qt::Key_3, false, "3", T},
    {IDD_DIALOG3D, Panel3DControl::EyeSwap, Qt::Key_E, false, "E", T},
    {IDD_DIALOG3D, Panel3DControl::Up, Qt::Key_Up, false, "Up arrow", D},
    {IDD_DIALOG3D, Panel3DControl::Down, Qt::Key_Down, false, "Down arrow", D},
    {IDD_DIALOG3D, Panel3DControl::Left, Qt::Key_Left, false, "Left arrow", D},
    {IDD_DIALOG3D, Panel3DControl::Right, Qt::Key_Right, false, "Right arrow", D},
    {IDD_DIALOG3D, Panel3DControl::Up, Qt::Key_Up, false, "Shift+Up arrow", T, true},
    {IDD_DIALOG3D, Panel3DControl::Down, Qt::Key_Down, false, "Shift+Down arrow", T, true},
    {IDD_DIALOG3D, Panel3DControl::Left, Qt::Key_Left, false, "Shift+Left arrow", T, true},
    {IDD_DIALOG3D, Panel3DControl::Right, Qt::Key_Right, false, "Shift+Right arrow", T, true},
    {IDD_DIALOG3D, Panel3DControl::Centre, Qt::Key_5, false, "5", T},

    // Full-screen bar. Escape is the bar's own way out.
    {IDD_FULLSCREENBAR, FullScreenBarControl::Exit, Qt::Key_Escape, false, "Esc", D},
    {IDD_FULLSCREENBAR, FullScreenBarControl::Exit, Qt::Key_F11, false, "F11", T},
    {IDD_FULLSCREENBAR, FullScreenBarControl::Contrast, Qt::Key_C, false, "C", T},
    {IDD_FULLSCREENBAR, FullScreenBarControl::ZoomIn, Qt::Key_Plus, false, "+", T},
    {IDD_FULLSCREENBAR, FullScreenBarControl::ZoomIn, Qt::Key_Equal, false, "=", T},
    {IDD_FULLSCREENBAR, FullScreenBarControl::ZoomOut, Qt::Key_Minus, false, "-", T},
    {IDD_FULLSCREENBAR, FullScreenBarControl::Capture, Qt::Key_S, false, "S", T},
    {IDD_FULLSCREENBAR, FullScreenBarControl::Freeze, Qt::Key_F, false, "F", T},
    {IDD_FULLSCREENBAR, FullScreenBarControl::Record, Qt::Key_R, false, "R", T},
    {IDD_FULLSCREENBAR, FullScreenBarControl::Read, Qt::Key_T, false, "T", D},

    // Main window: the mode buttons, whose keys the window handles itself.
    {IDD_MAIN_WINDOW, MainWindowControl::Mode2D, Qt::Key_1, true, "Ctrl+1", D},
    {IDD_MAIN_WINDOW, MainWindowControl::Mode3D, Qt::Key_2, true, "Ctrl+2", D},
    {IDD_MAIN_WINDOW, MainWindowControl::ModeWeb, Qt::Key_3, true, "Ctrl+3", D},
};

} // namespace

std::span<const KeyboardShortcut> GetKeyboardShortcuts()
{
    return kShortcuts;
}

int FindShortcutControl(int nTemplateId, int nKey, Qt::KeyboardModifiers modifiers)
{
    if (modifiers & (Qt::AltModifier | Qt::MetaModifier))
        return 0;
    const bool bCtrl = modifiers & Qt::ControlModifier;
    const bool bShift = modifiers & Qt::ShiftModifier;
    for (const KeyboardShortcut& shortcut : kShortcuts) {
        if (shortcut.nTemplateId == nTemplateId && shortcut.nKey == nKey && shortcut.bCtrl == bCtrl
            && (bShift || !shortcut.bShift) && shortcut.route == ShortcutRoute::Table)
            return shortcut.nControlId;
    }
    return 0;
}

QString ShortcutKeyNames(int nTemplateId, int nControlId)
{
    QStringList names;
    for (const KeyboardShortcut& shortcut : kShortcuts) {
        if (shortcut.nTemplateId == nTemplateId && shortcut.nControlId == nControlId)
            names.append(QString::fromLatin1(shortcut.pszName));
    }
    return names.join(QStringLiteral(", "));
}
