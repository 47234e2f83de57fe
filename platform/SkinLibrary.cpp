/*
 * Applies the loaded skin to dialogs, controls and menus through one global state that lives from
 * SkinInitialize to SkinShutdown. A skin must be loaded before it is applied, since the apply
 * functions look their names up at once. Buttons get the shared painter as event filter and their
 * skin name as a property, which the painter reads back through SkinGetControlSkin; other widgets
 * get style sheets. Without a skin, texts, tooltips and menus still work and only the colours are
 * left to the platform.
 */
#include "SkinLibrary.h"

#include "DialogBase.h"
#include "DialogControlFactory.h"
#include "Menu.h"
#include "ReadableFont.h"
#include "ResourceTables.h"
#include "SkinButtonPainter.h"
#include "SkinFile.h"
#include "SkinPalette.h"
#include "SkinStyleSheet.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QToolTip>

#include <memory>

namespace {

// Holds the skin's name, not a pointer to its look, so it stays usable when the file is loaded
// again.
constexpr const char* kControlSkinProperty = "talwickControlSkin";
// The section whose colours Qt's own windows take.
const QString kPlainWindowSection = QStringLiteral("Dialog");

// The loaded skin and the painter of its buttons, between SkinInitialize and SkinShutdown.
struct SkinState
{
    // Must stand before the painter, which keeps a reference to it: members are built in this
    // order and destroyed in reverse.
    CSkinFile file;
    CSkinButtonPainter painter{file};
};

std::unique_ptr<SkinState> g_pSkin;

// Keeps the right mouse button from choosing menu items.
class CRightButtonBlocker : public QObject
{
protected:
    bool eventFilter(QObject* /*pWatched*/, QEvent* pEvent) override
    {
        // Press and release are both swallowed, as a menu can choose an item on the release alone.
        const QEvent::Type type = pEvent->type();
        if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease)
            return false;
        return static_cast<QMouseEvent*>(pEvent)->button() == Qt::RightButton;
    }
};

// The search starts with pOwner itself, so a dialog is its own owner; null gives nullptr.
CDialogBase* OwnerDialog(QWidget* pOwner)
{
    for (QWidget* pWidget = pOwner; pWidget; pWidget = pWidget->parentWidget()) {
        if (auto* pDialog = qobject_cast<CDialogBase*>(pWidget))
            return pDialog;
    }
    return nullptr;
}

// A button's tooltip: its name and the keys that press it, "Zoom In (+, =)".
void SetButtonToolTip(QWidget* pControl)
{
    // The cast of a null pointer is null, so callers may pass null.
    if (!qobject_cast<QAbstractButton*>(pControl))
        return;
    const CDialogBase* pDialog = OwnerDialog(pControl);
    const QString strKeys = pDialog ? GetResourceTables().ShortcutKeyNames(pDialog->GetTemplateId(), GetDlgCtrlID(pControl)) : QString();
    const QString strName = pControl->accessibleName();
    pControl->setToolTip(strKeys.isEmpty() ? strName : QStringLiteral("%1 (%2)").arg(strName, strKeys));
}

} // namespace

bool SkinInitialize()
{
    // A second call keeps the state and the skin loaded in it.
    if (!g_pSkin)
        g_pSkin = std::make_unique<SkinState>();
    // Tooltips name the buttons and their keys: in print our users can read.
    if (qobject_cast<QApplication*>(QCoreApplication::instance()))
        QToolTip::setFont(ReadableFont(QToolTip::font()));
    return true;
}

void SkinShutdown()
{
    // Destroying the painter also removes it as event filter from the buttons, which the platform
    // then draws again.
    g_pSkin.reset();
}

bool SkinLoadFile(const std::string& strPath)
{
    // A failed load leaves the skin empty, but a palette set by an earlier load stays in place.
    if (!g_pSkin || !g_pSkin->file.Load(strPath))
        return false;
    // The windows Qt makes itself (message boxes, file pickers, menus, tooltips) in the
    // skin's checked colours and in print our users can read.
    const CSkinLook* pLook = g_pSkin->file.FindSection(kPlainWindowSection);
    // Palette and font need a QApplication; with a plain QCoreApplication the skin is loaded and
    // this step is left out.
    if (pLook && qobject_cast<QApplication*>(QCoreApplication::instance())) {
        const QPalette palette = SkinPalette(pLook->scheme);
        QApplication::setPalette(palette);
        QToolTip::setPalette(palette);
        QApplication::setFont(ReadableFont(QApplication::font()));
    }
    return true;
}

bool SkinApplyToDialog(QWidget* pDialog, const QString& strSection)
{
    const CSkinLook* pLook = g_pSkin ? g_pSkin->file.FindSection(strSection) : nullptr;
    if (!pDialog || !pLook)
        return false;
    pDialog->setStyleSheet(DialogStyleSheet(pLook->scheme));
    return true;
}

bool SkinApplyToControl(QWidget* pControl, const QString& strSkin, const QString& strSection)
{
    // Buttons that show no text of their own are named by their template.
    SetButtonToolTip(pControl);
    // The section is only checked for, its colours are not used: a control is skinned only when
    // the section named with it is in the skin too.
    if (!pControl || !g_pSkin || !g_pSkin->file.FindSection(strSection))
        return false;
    const CSkinLook* pLook = g_pSkin->file.FindControl(strSkin);
    if (!pLook)
        return false;

    // Set for all controls, but it is the buttons' painter that finds the look through it.
    pControl->setProperty(kControlSkinProperty, strSkin);
    if (qobject_cast<QAbstractButton*>(pControl))
        pControl->installEventFilter(&g_pSkin->painter);   // moves to the front when installed before
    else
        pControl->setStyleSheet(ControlStyleSheet(pLook->scheme, *pControl));
    // Neither the property nor the event filter causes a repaint by itself.
    pControl->update();
    return true;
}

bool SkinSetControlText(QWidget* pControl, const QString& strText)
{
    // A control that is neither button nor label keeps its look, but still gets its accessible
    // name below.
    if (auto* pButton = qobject_cast<QAbstractButton*>(pControl))
        pButton->setText(strText);
    else if (auto* pLabel = qobject_cast<QLabel*>(pControl))
        pLabel->setText(strText);
    else if (!pControl)
        return false;
    const CDialogBase* pDialog = OwnerDialog(pControl);
    const QString strSpoken = pDialog ? GetResourceTables().SpokenButtonName(pDialog->GetTemplateId(), GetDlgCtrlID(pControl)) : QString();
    // The spoken name wins over the caption, so a button whose caption does not explain it is
    // still announced by what it does.
    pControl->setAccessibleName(strSpoken.isEmpty() ? strText : strSpoken);
    // Must follow setAccessibleName, because the tooltip is built from that name.
    SetButtonToolTip(pControl);
    return true;
}

bool SkinAttachMenu(QWidget* pOwner, CMenu* pMenu)
{
    if (!pOwner || !pMenu || !pMenu->GetQMenu())
        return false;
    pMenu->SetOwnerWindow(pOwner);
    return true;
}

int SkinTrackPopupMenu(CMenu* pMenu, const QString& strSkin, unsigned nFlags, int x, int y, QWidget* pOwner)
{
    QMenu* pQMenu = pMenu ? pMenu->GetQMenu() : nullptr;
    if (!pQMenu)
        return 0;
    const CSkinLook* pLook = g_pSkin ? g_pSkin->file.FindMenu(strSkin) : nullptr;
    // The empty sheet takes away one left from an earlier call when the skin has no such menu.
    pQMenu->setStyleSheet(pLook ? MenuStyleSheet(*pLook) : QString());

    // May live on the stack because exec returns only when the menu has closed.
    CRightButtonBlocker blocker;
    if (!(nFlags & TPM_RIGHTBUTTON))
        pQMenu->installEventFilter(&blocker);
    // exec runs an event loop of its own in which the menu can be deleted; the guarded pointer is
    // then null and the menu is not touched again.
    const QPointer<QMenu> pShown(pQMenu);
    const int nCommand = CMenu::CommandOf(pQMenu->exec(QPoint(x, y)));
    if (pShown)
        pShown->removeEventFilter(&blocker);

    // The result has two meanings: with TPM_RETURNCMD it is the chosen command and nothing is
    // posted; otherwise the command goes to the owner's dialog and the result is 1, even when
    // nothing was chosen.
    if (nFlags & TPM_RETURNCMD)
        return nCommand;
    if (CDialogBase* pDialog = OwnerDialog(pOwner); pDialog && nCommand != 0)
        pDialog->PostCommand(nCommand);
    return 1;
}

QString SkinGetControlSkin(const QWidget* pControl)
{
    // A control without a skin gives an empty name. The reader refuses looks without a name, so
    // the painter finds none and leaves the button to the platform.
    return pControl ? pControl->property(kControlSkinProperty).toString() : QString();
}

const CSkinFile* SkinGetFile()
{
    // The pointer is good until SkinShutdown, and null before SkinInitialize.
    return g_pSkin ? &g_pSkin->file : nullptr;
}
