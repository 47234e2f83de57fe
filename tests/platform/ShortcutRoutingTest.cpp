// The key path of the dialog base: a key a dialog leaves alone runs the keyboard shortcut of
// a shown, enabled button of that dialog, as a posted command; the tooltips the skin library
// gives the buttons name those keys.

#include "Resource.h"
#include "SkinLibrary.h"
#include "TestDialog.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QTest>

namespace {

// The commands a key pressed on the control runs, once the posted ones have arrived.
std::vector<int> CommandsOf(CTestDialog& dialog, QWidget* pTarget, int nKey,
                            Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    dialog.m_commands.clear();
    QTest::keyClick(pTarget, static_cast<Qt::Key>(nKey), modifiers);
    QCoreApplication::processEvents();
    return dialog.m_commands;
}

TEST(ShortcutRouting, KeysPostTheCommandsOfShownEnabledButtons)
{
    CTestDialog panel(IDD_DIALOG2D);
    ASSERT_TRUE(panel.Create(nullptr));
    panel.show();
    QWidget* pCapture = panel.GetDlgItem(1032);

    EXPECT_EQ(CommandsOf(panel, pCapture, Qt::Key_C), std::vector<int>{1071});
    EXPECT_EQ(CommandsOf(panel, pCapture, Qt::Key_Plus, Qt::ShiftModifier), std::vector<int>{1034});
    EXPECT_EQ(CommandsOf(panel, &panel, Qt::Key_F11), std::vector<int>{1000});
    // Posted, not run inside the key press: the command runs after the key's handling.
    panel.m_commands.clear();
    QTest::keyClick(pCapture, Qt::Key_S);
    EXPECT_TRUE(panel.m_commands.empty());
    QCoreApplication::processEvents();
    EXPECT_EQ(panel.m_commands, std::vector<int>{1032});

    // Hidden in the template (zoom reset, invert), disabled, or Ctrl/Alt held: nothing.
    EXPECT_TRUE(CommandsOf(panel, pCapture, Qt::Key_0).empty());
    EXPECT_TRUE(CommandsOf(panel, pCapture, Qt::Key_I).empty());
    panel.GetDlgItem(1071)->setEnabled(false);
    EXPECT_TRUE(CommandsOf(panel, pCapture, Qt::Key_C).empty());
    EXPECT_TRUE(CommandsOf(panel, pCapture, Qt::Key_S, Qt::ControlModifier).empty());
    EXPECT_TRUE(CommandsOf(panel, pCapture, Qt::Key_S, Qt::AltModifier).empty());
    // Escape and Enter stay swallowed; they press no button.
    EXPECT_TRUE(CommandsOf(panel, pCapture, Qt::Key_Escape).empty());
    EXPECT_TRUE(CommandsOf(panel, pCapture, Qt::Key_Return).empty());

    // A panel that is not shown takes no key.
    panel.hide();
    EXPECT_TRUE(CommandsOf(panel, &panel, Qt::Key_S).empty());
}

TEST(ShortcutRouting, TheDialogsOwnKeyHandlingComesFirst)
{
    CTestDialog panel(IDD_DIALOG2D);
    ASSERT_TRUE(panel.Create(nullptr));
    panel.show();
    panel.m_consumedKeys.insert(Qt::Key_C);
    EXPECT_TRUE(CommandsOf(panel, panel.GetDlgItem(1032), Qt::Key_C).empty());
    ASSERT_FALSE(panel.m_keys.empty());
    EXPECT_EQ(panel.m_keys.back().nKey, Qt::Key_C);
}

TEST(ShortcutRouting, TheBarsHiddenRecordButtonStaysOutOfReach)
{
    CTestDialog bar(IDD_FULLSCREENBAR);
    ASSERT_TRUE(bar.Create(nullptr));
    bar.show();
    QWidget* pZoomIn = bar.GetDlgItem(1032);
    EXPECT_TRUE(CommandsOf(bar, pZoomIn, Qt::Key_R).empty());
    EXPECT_EQ(CommandsOf(bar, pZoomIn, Qt::Key_F11), std::vector<int>{1000});
    EXPECT_EQ(CommandsOf(bar, pZoomIn, Qt::Key_Minus), std::vector<int>{1034});
    // The same numbers mean other buttons in the 2D panel: each dialog has its own keys.
    EXPECT_EQ(CommandsOf(bar, pZoomIn, Qt::Key_F), std::vector<int>{1033});
}

TEST(ShortcutRouting, TypingIntoATextFieldIsNoShortcut)
{
    CTestDialog panel(IDD_DIALOG2D);
    ASSERT_TRUE(panel.Create(nullptr));
    auto* pField = new QLineEdit(&panel);
    panel.show();
    panel.activateWindow();
    pField->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == pField; }, 3000));
    EXPECT_TRUE(CommandsOf(panel, pField, Qt::Key_C).empty());
    EXPECT_EQ(pField->text(), "c");

    // A read-only field takes no typing: the key is the panel's.
    pField->setReadOnly(true);
    EXPECT_EQ(CommandsOf(panel, pField, Qt::Key_C), std::vector<int>{1071});
}

TEST(ShortcutRouting, ToolTipsNameTheButtonAndItsKeys)
{
    CTestDialog panel(IDD_DIALOG3D);
    ASSERT_TRUE(panel.Create(nullptr));

    QWidget* pZoomIn = panel.GetDlgItem(1041);
    SkinSetControlText(pZoomIn, "Zoom In");
    EXPECT_EQ(pZoomIn->accessibleName(), "Zoom In");
    EXPECT_EQ(pZoomIn->toolTip(), "Zoom In (+, =)");

    // A button that shows no text is named by its template, also without a skin loaded.
    QWidget* pUp = panel.GetDlgItem(1033);
    SkinApplyToControl(pUp, "ButtonUp", "Dialog2D");
    EXPECT_EQ(pUp->toolTip(), "Up (Up arrow, Shift+Up arrow)");

    // Without a shortcut the tooltip is the name; labels get no tooltip.
    QWidget* pFull = panel.GetDlgItem(1032);
    SkinSetControlText(pFull, "Full Screen");
    EXPECT_EQ(pFull->toolTip(), "Full Screen (F11)");
    QWidget* pFormat = panel.GetDlgItem(1030);
    SkinSetControlText(pFormat, "Resolution Setting");
    EXPECT_EQ(pFormat->toolTip(), "Resolution Setting");

    // A caption that does not say what the button does keeps its place on the button, but
    // screen readers and the tooltip use the button's real name.
    QWidget* pRecord = panel.GetDlgItem(1048);
    SkinSetControlText(pRecord, "Freeze");
    EXPECT_EQ(qobject_cast<QAbstractButton*>(pRecord)->text(), "Freeze");
    EXPECT_EQ(pRecord->accessibleName(), "Record");
    EXPECT_EQ(pRecord->toolTip(), "Record (R)");
    QWidget* pClock = panel.GetDlgItem(1052);
    SkinSetControlText(pClock, "00:00:01");
    EXPECT_EQ(pClock->accessibleName(), "00:00:01");
    EXPECT_TRUE(pClock->toolTip().isEmpty());
}

} // namespace
