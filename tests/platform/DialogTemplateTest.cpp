// Windows built from the templates of res/: every control with its number, kind, text and
// initial state, placed by the dialog-unit rule.

#include "DialogControlFactory.h"
#include "Resource.h"
#include "TestDialog.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>

#include <string>

namespace {

// What a control is, in the words of the templates.
std::string KindOf(const QWidget* pControl)
{
    // The order matters: the casts to definite control types come first, and the two looser checks
    // at the end judge what is left.
    if (auto* pButton = qobject_cast<const QPushButton*>(pControl)) {
        // Checkable is asked first, so a toggle button is "check" whether or not it is also a
        // default button.
        if (pButton->isCheckable())
            return "check";
        return pButton->isDefault() ? "default" : "button";
    }
    if (auto* pLabel = qobject_cast<const QLabel*>(pControl))
        return pLabel->pixmap().isNull() ? "static" : "icon";
    if (auto* pEdit = qobject_cast<const QLineEdit*>(pControl))
        return pEdit->isReadOnly() ? "readonly-edit" : "edit";
    if (qobject_cast<const QTabWidget*>(pControl))
        return "tab";
    if (auto* pList = qobject_cast<const QListWidget*>(pControl)) {
        // The file list needs both settings; anything else becomes "other list", a word that no
        // expected row uses, so the comparison fails.
        const bool bIconView = pList->viewMode() == QListView::IconMode;
        const bool bMultiple = pList->selectionMode() == QAbstractItemView::ExtendedSelection;
        return bIconView && bMultiple ? "list" : "other list";
    }
    // The exact class name is compared, since a qobject_cast to QFrame would accept the classes
    // derived from it too, labels and lists among them.
    if (std::string(pControl->metaObject()->className()) == "QFrame")
        return "frame";
    // The place for a browser has no type of its own to ask for, so it is recognised by a layout
    // whose four margins are all 0. Other containers could match this too, which is why it comes
    // last.
    if (pControl->layout() && pControl->layout()->contentsMargins().isNull())
        return "browser";
    return "unknown";
}

QString TextOf(const QWidget* pControl)
{
    if (auto* pButton = qobject_cast<const QPushButton*>(pControl))
        return pButton->text();
    if (auto* pLabel = qobject_cast<const QLabel*>(pControl))
        return pLabel->text();
    // Edits, lists, tabs and frames give an empty text, so their rows leave pszText at nullptr.
    return {};
}

// One row of a template: a control's number and the state it must have right after Create(),
// before the dialog is shown.
struct ExpectedControl
{
    int nId;
    const char* pszKind;
    const char* pszText;   // nullptr: the template's own choice
    bool bHidden;
    bool bDisabled;
};

void ExpectControls(int nTemplateId, std::initializer_list<ExpectedControl> expected)
{
    CTestDialog dialog(nTemplateId);
    ASSERT_TRUE(dialog.Create(nullptr));
    for (const ExpectedControl& control : expected) {
        SCOPED_TRACE(testing::Message() << "template " << nTemplateId << ", control " << control.nId);
        const QWidget* pControl = dialog.GetDlgItem(control.nId);
        // Stops this helper, as the lines below read pControl; the calling test itself goes on.
        ASSERT_NE(pControl, nullptr);
        // The way back from the widget to its number must agree with the lookup.
        EXPECT_EQ(GetDlgCtrlID(pControl), control.nId);
        EXPECT_EQ(KindOf(pControl), control.pszKind);
        if (control.pszText) {
            EXPECT_EQ(TextOf(pControl), QString::fromUtf8(control.pszText));
        }
        // isHidden() tells what was set for the control itself. isVisible() would be false for all
        // of them, because the dialog is not shown here.
        EXPECT_EQ(pControl->isHidden(), control.bHidden);
        EXPECT_EQ(pControl->isEnabled(), !control.bDisabled);
    }
}

TEST(DialogTemplate, MainWindowControls)
{
    ExpectControls(IDD_MAIN_WINDOW, {
        {1026, "button", nullptr, true, true},
        {1027, "button", nullptr, true, true},
        {1028, "button", nullptr, true, true},
        {1058, "tab", nullptr, true, false},
        {1057, "button", nullptr, false, false},
        {1056, "readonly-edit", nullptr, false, false},
        {1004, "frame", nullptr, false, false},
        {1009, "list", nullptr, false, false},
        {1006, "tab", nullptr, false, false},
        {1007, "tab", nullptr, true, false},
        {1008, "tab", nullptr, true, false},
        {1029, "browser", nullptr, false, false},
        {1043, "button", "ShowVideo", true, false},
        {1044, "button", "StopVideo", true, false},
    });
}

// Fourteen rows for a panel of 15 controls: ExpectControls() checks the rows it is given, and the
// full count is held in EveryTemplateBuildsPlacedAndNamed.
TEST(DialogTemplate, Panel2DControls)
{
    // Control numbers belong to their dialog: 1032 is the default button here, but a plain one in
    // the 3D panel and the full-screen bar.
    ExpectControls(IDD_DIALOG2D, {
        {1054, "tab", nullptr, false, false},
        {1000, "button", nullptr, false, false},
        {1031, "button", nullptr, false, false},
        {1071, "button", nullptr, false, false},
        {1034, "button", nullptr, false, false},
        {1035, "button", nullptr, false, false},
        {1032, "default", nullptr, false, false},
        {1037, "check", nullptr, false, false},
        {1036, "button", nullptr, true, false},
        {1030, "button", nullptr, true, true},
        {1033, "button", nullptr, true, true},
        {1072, "button", "B/W", true, false},
        {1060, "static", "640 * 480 JPG / AVI", true, false},
        {1061, "static", "x1", true, false},
    });
}

TEST(DialogTemplate, Panel3DControls)
{
    ExpectControls(IDD_DIALOG3D, {
        {1062, "tab", nullptr, false, false},
        {1045, "button", nullptr, false, false},
        {1032, "button", nullptr, false, false},
        {1030, "button", nullptr, false, false},
        {1031, "button", nullptr, false, false},
        {1048, "check", nullptr, false, false},
        {1038, "button", nullptr, false, false},
        {1041, "button", nullptr, false, false},
        {1040, "button", nullptr, false, false},
        {1042, "button", nullptr, false, false},
        {1047, "button", nullptr, false, false},
        {1049, "button", nullptr, false, false},
        {1033, "button", nullptr, false, false},
        {1036, "button", nullptr, false, false},
        {1035, "button", nullptr, false, false},
        {1034, "button", nullptr, false, false},
        {1050, "button", nullptr, false, false},
        {1051, "static", "640 * 480 JPG / AVI", true, false},
        {1052, "static", "00:00:00", false, false},
    });
}

TEST(DialogTemplate, FullScreenBarAndWebPanelControls)
{
    // The hidden OK still has to be the default button, since kind and visibility are checked
    // apart.
    ExpectControls(IDD_FULLSCREENBAR, {
        {1000, "button", "EXIT", false, false},
        {1035, "button", nullptr, false, false},
        {1032, "button", nullptr, false, false},
        {1034, "button", nullptr, false, false},
        {1030, "button", nullptr, false, false},
        {1033, "button", nullptr, false, false},
        {1031, "button", nullptr, true, false},
        {IDOK, "default", "OK", true, false},
        {IDCANCEL, "button", "Cancel", true, false},
    });
    ExpectControls(IDD_DIALOGWEB, {{1029, "browser", nullptr, false, false}});
}

TEST(DialogTemplate, AboutBox)
{
    ExpectControls(IDD_ABOUTBOX, {
        {IDOK, "default", "OK", false, false},
        {IDC_STATIC, "icon", nullptr, false, false},
    });
    // The dialog inside ExpectControls() is gone by now, so the texts need a second one.
    CTestDialog about(IDD_ABOUTBOX);
    ASSERT_TRUE(about.Create(nullptr));
    EXPECT_EQ(about.windowTitle(), "About Talwick");
    // The About box puts the program's version in place of %1.
    EXPECT_EQ(about.GetDlgItemText(IDC_ABOUT_VERSION), "Talwick Version %1");
}

// Every window of the program: caption, size and controls by the dialog-unit rule; every
// control is named for assistive technology.
TEST(DialogTemplate, EveryTemplateBuildsPlacedAndNamed)
{
    struct Expected
    {
        int nId;
        const char* pszCaption;
        QSize size;
        int nControls;
    };
    const Expected kTemplates[] = {
        {IDD_ABOUTBOX, "About Talwick", {425, 155}, 3},
        {IDD_MAIN_WINDOW, "Talwick", {1100, 690}, 14},
        {IDD_DIALOG2D, "", {865, 107}, 15},   // with Read Aloud
        {IDD_DIALOG3D, "", {835, 135}, 19},
        {IDD_DIALOGWEB, "", {467, 247}, 1},
        {IDD_FULLSCREENWINDOW, "", {467, 245}, 0},
        {IDD_FULLSCREENBAR, "", {720, 220}, 10},   // with Read Aloud
    };
    for (const Expected& expected : kTemplates) {
        SCOPED_TRACE(testing::Message() << "template " << expected.nId);
        CTestDialog dialog(expected.nId);
        ASSERT_TRUE(dialog.Create(nullptr));
        EXPECT_EQ(dialog.windowTitle(), QString::fromUtf8(expected.pszCaption));
        EXPECT_EQ(dialog.size(), expected.size);
        // Counted when the initialisation runs, so the controls must be in place before it and can
        // be looked up there.
        EXPECT_EQ(dialog.m_nControlsAtInit, expected.nControls);
        EXPECT_EQ(dialog.m_nInitCount, 1);
        // Direct children are enough: widgets inside a control, such as a list's viewport, are
        // Qt's own. Children without a number are passed over as well.
        for (const QWidget* pControl : dialog.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (GetDlgCtrlID(pControl) != 0) {
                EXPECT_FALSE(pControl->accessibleName().isEmpty()) << GetDlgCtrlID(pControl);
            }
        }
    }

    CTestDialog panel(IDD_DIALOG2D);
    ASSERT_TRUE(panel.Create(nullptr));
    // Two fixed places check the result in pixels. The second button ends at x 740 + 52 = 792 and
    // y 32 + 52 = 84, inside the panel's 865 by 107.
    EXPECT_EQ(panel.GetDlgItem(1000)->geometry(), QRect(10, 32, 50, 50));
    EXPECT_EQ(panel.GetDlgItem(1032)->geometry(), QRect(740, 32, 52, 52));
    // pointSizeF() gives -1 for a font sized in pixels, so this also demands a size set in points.
    EXPECT_GE(panel.GetDlgItem(1000)->font().pointSizeF(), 16.0);
}

TEST(DialogTemplate, UnknownTemplateBuildsNothing)
{
    CTestDialog dialog(4711);
    // With an unknown number both ways of opening fail, Create() with false and DoModal() with -1;
    // no initialisation runs and no control can be found.
    EXPECT_FALSE(dialog.Create(nullptr));
    EXPECT_EQ(dialog.DoModal(), -1);
    EXPECT_EQ(dialog.m_nInitCount, 0);
    EXPECT_EQ(dialog.GetDlgItem(1000), nullptr);
}

} // namespace
