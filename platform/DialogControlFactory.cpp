/*
 * Turns one entry of a dialog template into a Qt widget. CreateDialogControl translates the text,
 * lets CreateWidget choose the widget by kind, then applies number, accessible name, geometry and
 * initial state in the same way whatever the kind. The number is stored as a dynamic property on
 * the widget, where GetDlgCtrlID reads it back. The dialog passed in becomes the Qt parent and so
 * deletes the control.
 */
#include "DialogControlFactory.h"

#include "ResourceIcon.h"
#include "ResourceTables.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr const char* kCtrlIdProperty = "talwickCtrlId";

QWidget* CreateButton(const ControlTemplate& control, const QString& text, QWidget* pDialog)
{
    auto* pButton = new QPushButton(text, pDialog);
    // Enter never presses a button; only the default button looks like one.
    pButton->setAutoDefault(false);
    pButton->setDefault(control.kind == ControlKind::DefPushButton);
    pButton->setCheckable(control.kind == ControlKind::PushLikeCheckBox);
    return pButton;
}

QWidget* CreateIcon(const ControlTemplate& control, QWidget* pDialog)
{
    auto* pLabel = new QLabel(pDialog);
    // The pixmap is a square fitted to the shorter side: a control of 20 × 30 units gets 50 × 50
    // pixels.
    const int nSide = DialogUnitsToPixels(std::min(control.cx, control.cy));
    pLabel->setPixmap(LoadIcon(GetResourceTables().GetProgramIconId()).pixmap(nSide, nSide));
    return pLabel;
}

QWidget* CreateListView(QWidget* pDialog)
{
    auto* pList = new QListWidget(pDialog);
    pList->setViewMode(QListView::IconMode);
    // Icon mode lets the user drag items about; Static pins them to the layout.
    pList->setMovement(QListView::Static);
    pList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    return pList;
}

QWidget* CreateBrowserPlaceholder(QWidget* pDialog)
{
    // The web layer puts its browser into this layout, which makes it fill the control.
    auto* pHost = new QWidget(pDialog);
    auto* pLayout = new QVBoxLayout(pHost);
    pLayout->setContentsMargins(0, 0, 0, 0);
    return pHost;
}

QWidget* CreateWidget(const ControlTemplate& control, const QString& text, QWidget* pDialog)
{
    switch (control.kind) {
    case ControlKind::PushButton:
    case ControlKind::DefPushButton:
    case ControlKind::PushLikeCheckBox:
        return CreateButton(control, text, pDialog);
    case ControlKind::StaticText:
        return new QLabel(text, pDialog);
    case ControlKind::Icon:
        return CreateIcon(control, pDialog);
    case ControlKind::Frame:
        return new QFrame(pDialog);
    case ControlKind::Edit: {
        auto* pEdit = new QLineEdit(pDialog);
        pEdit->setReadOnly(control.nStyle & CS_READONLY);
        return pEdit;
    }
    case ControlKind::Tab: {
        // A frame behind other controls: nothing in it takes the keyboard focus.
        auto* pTab = new QTabWidget(pDialog);
        pTab->setFocusPolicy(Qt::NoFocus);
        return pTab;
    }
    case ControlKind::ListView:
        return CreateListView(pDialog);
    case ControlKind::Browser:
        return CreateBrowserPlaceholder(pDialog);
    }
    // Each listed kind returns above, so this serves a value outside the enumeration; the caller
    // uses the result without a null check.
    return new QWidget(pDialog);
}

} // namespace

QWidget* CreateDialogControl(const ControlTemplate& control, QWidget* pDialog)
{
    const QString text = ResourceText(control.pszText);
    QWidget* pControl = CreateWidget(control, text, pDialog);
    pControl->setProperty(kCtrlIdProperty, control.nId);
    pControl->setAccessibleName(text);
    // Each value is converted alone and a half pixel is dropped: x = 7 gives 17, cx = 50 gives
    // 125.
    pControl->setGeometry(DialogUnitsToPixels(control.x), DialogUnitsToPixels(control.y),
                          DialogUnitsToPixels(control.cx), DialogUnitsToPixels(control.cy));
    // An explicit hide outlasts the showing of the dialog; the other controls appear together with
    // it.
    pControl->setVisible(!(control.nStyle & CS_HIDDEN));
    pControl->setEnabled(!(control.nStyle & CS_DISABLED));
    return pControl;
}

int GetDlgCtrlID(const QWidget* pControl)
{
    // An unset property converts to 0, while IDC_STATIC reads back as -1 and so still counts as a
    // control.
    return pControl ? pControl->property(kCtrlIdProperty).toInt() : 0;
}
