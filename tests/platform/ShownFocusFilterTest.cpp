// Screen readers hear of focusable controls only where they are shown: hidden controls,
// controls inside a hidden panel and the parts Qt keeps hidden (a tab bar's scroll buttons)
// are not focusable, and a control shown again takes the focus as before.

#include "DialogControlFactory.h"
#include "Resource.h"
#include "TestDialog.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QPushButton>
#include <QTest>

namespace {

QAccessible::State StateOf(QWidget* pWidget)
{
    QAccessibleInterface* pAccessible = QAccessible::queryAccessibleInterface(pWidget);
    return pAccessible ? pAccessible->state() : QAccessible::State();
}

// Every widget of the window (its child panels too) is focusable to a screen reader only
// while it is shown.
void ExpectOnlyShownFocusable(QWidget& window)
{
    int nShownFocusable = 0;
    for (QWidget* pWidget : window.findChildren<QWidget*>()) {
        const QAccessible::State state = StateOf(pWidget);
        const std::string what = pWidget->metaObject()->className() + std::string(" '")
                               + pWidget->accessibleName().toStdString() + "'";
        EXPECT_EQ(bool(state.invisible), !pWidget->isVisible()) << what;
        if (!pWidget->isVisible()) {
            EXPECT_FALSE(state.focusable) << what << " is hidden";
            EXPECT_FALSE(state.focused) << what << " is hidden";
        }
        nShownFocusable += pWidget->isVisible() && state.focusable;
    }
    EXPECT_GT(nShownFocusable, 0) << "the shown buttons take the focus";
}

TEST(ShownFocus, HiddenControlsAndHiddenPanelsAreNotFocusable)
{
    CTestDialog window(IDD_DIALOG2D);
    ASSERT_TRUE(window.Create(nullptr));
    // A panel inside the window, hidden before anything in it was ever shown.
    CTestDialog panel(IDD_DIALOG3D);
    ASSERT_TRUE(panel.Create(&window));
    panel.hide();
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QCoreApplication::processEvents();
    ExpectOnlyShownFocusable(window);

    const struct
    {
        QWidget* pControl;
        bool bShown;
    } kCases[] = {
        {window.GetDlgItem(1034), true},     // Zoom In
        {window.GetDlgItem(1037), true},     // Freeze
        {window.GetDlgItem(1036), false},    // the hidden zoom reset
        {window.GetDlgItem(1072), false},    // the hidden invert
        {panel.GetDlgItem(1033), false},     // in the hidden panel
        {panel.GetDlgItem(1038), false},
    };
    for (const auto& c : kCases) {
        EXPECT_EQ(bool(StateOf(c.pControl).focusable), c.bShown) << GetDlgCtrlID(c.pControl);
        EXPECT_EQ(c.pControl->focusPolicy() != Qt::NoFocus, c.bShown) << GetDlgCtrlID(c.pControl);
    }

    // Shown, hidden and shown again: the focus policy comes back with the control.
    panel.show();
    window.GetDlgItem(1036)->show();
    window.GetDlgItem(1034)->hide();
    QCoreApplication::processEvents();
    ExpectOnlyShownFocusable(window);
    EXPECT_TRUE(StateOf(panel.GetDlgItem(1033)).focusable);
    EXPECT_TRUE(StateOf(window.GetDlgItem(1036)).focusable);
    EXPECT_FALSE(StateOf(window.GetDlgItem(1034)).focusable);
    window.GetDlgItem(1034)->show();
    EXPECT_EQ(window.GetDlgItem(1034)->focusPolicy(), Qt::StrongFocus);

    // A policy given while hidden is the one the control keeps.
    QWidget* pFreeze = window.GetDlgItem(1037);
    pFreeze->hide();
    pFreeze->setFocusPolicy(Qt::ClickFocus);
    pFreeze->show();
    EXPECT_EQ(pFreeze->focusPolicy(), Qt::ClickFocus);
}

} // namespace
