// The keyboard shortcut table: which key runs which control, and that no key takes the
// place of one the windows already give a meaning.

#include "DialogTemplates.h"
#include "KeyboardShortcuts.h"
#include "Resource.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <tuple>

namespace {

TEST(KeyboardShortcuts, KeysFindTheirControls)
{
    const struct
    {
        int nTemplateId;
        int nKey;
        Qt::KeyboardModifiers modifiers;
        int nControlId;
    } kCases[] = {
        {IDD_DIALOG2D, Qt::Key_Plus, Qt::ShiftModifier, 1034},        // "+" on a US keyboard
        {IDD_DIALOG2D, Qt::Key_Plus, Qt::KeypadModifier, 1034},       // the keypad's "+"
        {IDD_DIALOG2D, Qt::Key_Equal, Qt::NoModifier, 1034},
        {IDD_DIALOG2D, Qt::Key_Minus, Qt::NoModifier, 1035},
        {IDD_DIALOG2D, Qt::Key_C, Qt::NoModifier, 1071},
        {IDD_DIALOG2D, Qt::Key_C, Qt::ControlModifier, 0},            // the media list's copy
        {IDD_DIALOG2D, Qt::Key_S, Qt::AltModifier, 0},
        {IDD_DIALOG2D, Qt::Key_F11, Qt::NoModifier, 1000},
        {IDD_DIALOG2D, Qt::Key_R, Qt::NoModifier, 0},                 // no recording in 2D
        {IDD_DIALOG3D, Qt::Key_R, Qt::NoModifier, 1048},
        {IDD_DIALOG3D, Qt::Key_F11, Qt::NoModifier, 1032},            // other number, same job
        {IDD_DIALOG3D, Qt::Key_Up, Qt::NoModifier, 0},                // the panel's own key
        {IDD_DIALOG3D, Qt::Key_Up, Qt::ShiftModifier, 1033},          // the offsets from anywhere
        {IDD_DIALOG3D, Qt::Key_Down, Qt::ShiftModifier, 1036},
        {IDD_DIALOG3D, Qt::Key_Left, Qt::ShiftModifier | Qt::KeypadModifier, 1035},
        {IDD_DIALOG3D, Qt::Key_Right, Qt::ShiftModifier, 1034},
        {IDD_DIALOG3D, Qt::Key_Right, Qt::ShiftModifier | Qt::ControlModifier, 0},
        {IDD_DIALOG2D, Qt::Key_Up, Qt::ShiftModifier, 0},             // the media list's selection
        {IDD_FULLSCREENBAR, Qt::Key_F11, Qt::NoModifier, 1000},
        {IDD_FULLSCREENBAR, Qt::Key_Escape, Qt::NoModifier, 0},   // the bar's own key
        {IDD_FULLSCREENBAR, Qt::Key_S, Qt::NoModifier, 1030},
        {IDD_MAIN_WINDOW, Qt::Key_1, Qt::ControlModifier, 0},      // the window's own key
        {IDD_DIALOGWEB, Qt::Key_C, Qt::NoModifier, 0},
    };
    for (const auto& c : kCases) {
        EXPECT_EQ(FindShortcutControl(c.nTemplateId, c.nKey, c.modifiers), c.nControlId)
            << c.nTemplateId << " key " << c.nKey << " modifiers " << c.modifiers.toInt();
    }
}

TEST(KeyboardShortcuts, TooltipsNameEveryKeyOfAControl)
{
    EXPECT_EQ(ShortcutKeyNames(IDD_DIALOG2D, 1034), "+, =");
    EXPECT_EQ(ShortcutKeyNames(IDD_DIALOG3D, 1033), "Up arrow, Shift+Up arrow");
    EXPECT_EQ(ShortcutKeyNames(IDD_FULLSCREENBAR, 1000), "Esc, F11");
    EXPECT_EQ(ShortcutKeyNames(IDD_MAIN_WINDOW, 1027), "Ctrl+2");
    EXPECT_EQ(ShortcutKeyNames(IDD_DIALOG2D, 1054), "");
}

// Every row names a button of its template; no key is taken twice in one window; the keys
// routed by the table leave alone those the windows and the focused controls use.
TEST(KeyboardShortcuts, TheTableFitsTheWindowsKeys)
{
    const std::set<int> kReserved = {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space, Qt::Key_Tab,
                                     Qt::Key_Backtab, Qt::Key_Up, Qt::Key_Down, Qt::Key_Left, Qt::Key_Right,
                                     Qt::Key_Home, Qt::Key_End, Qt::Key_PageUp, Qt::Key_PageDown,
                                     Qt::Key_Delete, Qt::Key_F1, Qt::Key_F5};
    std::set<std::tuple<int, int, bool, bool>> taken;
    for (const KeyboardShortcut& shortcut : GetKeyboardShortcuts()) {
        const DialogTemplate* pTemplate = FindDialogTemplate(shortcut.nTemplateId);
        ASSERT_NE(pTemplate, nullptr) << shortcut.nTemplateId;
        const auto control = std::find_if(pTemplate->controls.begin(), pTemplate->controls.end(),
                                          [&](const ControlTemplate& c) { return c.nId == shortcut.nControlId; });
        ASSERT_NE(control, pTemplate->controls.end()) << shortcut.nTemplateId << "/" << shortcut.nControlId;
        EXPECT_TRUE(control->kind == ControlKind::PushButton || control->kind == ControlKind::DefPushButton
                    || control->kind == ControlKind::PushLikeCheckBox)
            << shortcut.nControlId;
        EXPECT_TRUE(taken.emplace(shortcut.nTemplateId, shortcut.nKey, shortcut.bCtrl, shortcut.bShift).second)
            << shortcut.pszName << " is taken twice in " << shortcut.nTemplateId;
        if (shortcut.route == ShortcutRoute::Table) {
            EXPECT_FALSE(shortcut.bCtrl) << shortcut.pszName << ": Ctrl keys belong to the window and the list";
            // Shift with a reserved key is free: no window gives it a meaning of its own.
            EXPECT_TRUE(shortcut.bShift || kReserved.count(shortcut.nKey) == 0) << shortcut.pszName;
        }
    }
}

} // namespace
