/*
 * Wraps a QMenu so that items are addressed by position or by command number. The QMenu's actions
 * hold text, mark and enabled state; the command number sits on an item as a property, and popups
 * are further CMenu objects kept in m_popups. Position methods go through ActionAt and command
 * methods through FindCommand, both of which report a miss as null. LoadMenu or CreatePopupMenu
 * must have made a QMenu before anything can be appended.
 */
#include "Menu.h"

#include "MenuTemplate.h"
#include "ReadableFont.h"
#include "ResourceTables.h"

#include <QAction>
#include <QMenu>

namespace {

constexpr const char* kCommandProperty = "talwickCommand";

} // namespace

CMenu::CMenu() = default;

CMenu::~CMenu()
{
    DestroyMenu();
}

bool CMenu::LoadMenu(int nMenuId)
{
    DestroyMenu();
    const MenuTemplate* pTemplate = GetResourceTables().FindMenuTemplate(nMenuId);
    if (!pTemplate)
        return false;

    // AppendPopup returns null without a QMenu, and the loop uses its result unchecked.
    CreatePopupMenu();
    for (const PopupTemplate& popup : pTemplate->popups) {
        CMenu* pPopup = AppendPopup(ResourceText(popup.pszCaption));
        for (const MenuItemTemplate& item : popup.items)
            pPopup->AppendMenu(item.nFlags, item.nId, ResourceText(item.pszText));
    }
    return true;
}

CMenu* CMenu::AppendPopup(const QString& caption)
{
    if (!m_pMenu)
        return nullptr;
    auto pPopup = std::make_unique<CMenu>();
    // A child of this menu's window: it takes the style sheet the menu is shown with.
    pPopup->m_pMenu = new QMenu(caption, m_pMenu);
    pPopup->m_pMenu->setFont(ReadableFont(pPopup->m_pMenu->font()));
    m_pMenu->addMenu(pPopup->m_pMenu);
    m_popups.push_back(std::move(pPopup));
    // The vector holds pointers, so this address stays valid while further popups are appended.
    return m_popups.back().get();
}

void CMenu::CreatePopupMenu()
{
    DestroyMenu();
    m_pMenu = new QMenu;
    m_pMenu->setFont(ReadableFont(m_pMenu->font()));
}

void CMenu::DestroyMenu()
{
    // Each popup deletes its own QMenu, a child of m_pMenu, before the parent goes. If the owner
    // window has already deleted them, the pointers read null and the deletes do nothing.
    m_popups.clear();
    delete m_pMenu.data();
    m_pMenu = nullptr;
}

QAction* CMenu::ActionAt(int nPos) const
{
    if (!m_pMenu || nPos < 0 || nPos >= m_pMenu->actions().size())
        return nullptr;
    return m_pMenu->actions().at(nPos);
}

// Looks at this menu's own items, not inside its popups, and takes the first match. Separators
// carry no number and would read as 0, so they are skipped.
QAction* CMenu::FindCommand(int nId) const
{
    if (!m_pMenu)
        return nullptr;
    for (QAction* pAction : m_pMenu->actions()) {
        if (!pAction->isSeparator() && !pAction->menu() && CommandOf(pAction) == nId)
            return pAction;
    }
    return nullptr;
}

int CMenu::CommandOf(const QAction* pAction)
{
    return pAction ? pAction->property(kCommandProperty).toInt() : 0;
}

CMenu* CMenu::GetSubMenu(int nPos) const
{
    const QAction* pAction = ActionAt(nPos);
    if (!pAction || !pAction->menu())
        return nullptr;
    // Matched by QMenu because m_popups has no entry for plain items: in a menu of popup,
    // separator, popup, position 2 is m_popups[1].
    for (const std::unique_ptr<CMenu>& pPopup : m_popups) {
        if (pPopup->m_pMenu == pAction->menu())
            return pPopup.get();
    }
    return nullptr;
}

int CMenu::GetMenuItemCount() const
{
    return m_pMenu ? static_cast<int>(m_pMenu->actions().size()) : 0;
}

int CMenu::GetMenuItemID(int nPos) const
{
    const QAction* pAction = ActionAt(nPos);
    if (!pAction || pAction->menu())
        return -1;
    return pAction->isSeparator() ? 0 : CommandOf(pAction);
}

QString CMenu::GetMenuString(int nPos) const
{
    const QAction* pAction = ActionAt(nPos);
    return pAction ? pAction->text() : QString();
}

unsigned CMenu::GetMenuState(int nPos) const
{
    const QAction* pAction = ActionAt(nPos);
    // The result for a missing item has every flag set, so callers must compare with ~0u before
    // testing single flags.
    if (!pAction)
        return ~0u;
    if (pAction->isSeparator())
        return MF_SEPARATOR;
    return (pAction->isChecked() ? MF_CHECKED : 0u) | (pAction->isEnabled() ? 0u : MF_GRAYED);
}

bool CMenu::CheckMenuItem(int nId, bool bCheck)
{
    QAction* pAction = FindCommand(nId);
    if (!pAction)
        return false;
    pAction->setChecked(bCheck);
    return true;
}

bool CMenu::EnableMenuItem(int nId, bool bEnable)
{
    QAction* pAction = FindCommand(nId);
    if (!pAction)
        return false;
    pAction->setEnabled(bEnable);
    return true;
}

bool CMenu::AppendMenu(unsigned nFlags, int nId, const QString& text)
{
    if (!m_pMenu)
        return false;
    if (nFlags & MF_SEPARATOR) {
        m_pMenu->addSeparator();
        return true;
    }
    QAction* pAction = m_pMenu->addAction(text);
    pAction->setProperty(kCommandProperty, nId);
    // A QAction ignores setChecked until it is checkable, so this comes first.
    pAction->setCheckable(true);
    pAction->setChecked(nFlags & MF_CHECKED);
    pAction->setEnabled(!(nFlags & MF_GRAYED));
    return true;
}

bool CMenu::RemoveMenu(int nPos)
{
    QAction* pAction = ActionAt(nPos);
    if (!pAction)
        return false;
    if (QMenu* pPopupMenu = pAction->menu()) {
        // Destroying the CMenu deletes its QMenu together with the action that stood for it here,
        // so no removeAction is needed.
        std::erase_if(m_popups, [pPopupMenu](const std::unique_ptr<CMenu>& pPopup) {
            return pPopup->m_pMenu == pPopupMenu;
        });
        return true;
    }
    m_pMenu->removeAction(pAction);
    delete pAction;
    return true;
}

void CMenu::SetOwnerWindow(QWidget* pOwner)
{
    // Passing the current flags keeps the menu a popup window; setParent alone would clear them.
    // Reparenting also hides the menu, so this belongs before showing it.
    if (m_pMenu && pOwner)
        m_pMenu->setParent(pOwner->window(), m_pMenu->windowFlags());
}
