#pragma once

#include <QMenu>
#include <QPointer>
#include <QString>

#include <memory>
#include <vector>

class QAction;
class QWidget;

// A menu as the program handles it: loaded from a menu resource of res/, a popup taken
// from it by position, items checked, greyed, appended and removed, then shown with
// SkinTrackPopupMenu and destroyed. A loaded menu resource holds its popups as items;
// items carry their command numbers. Positions count separators and popups too.
class CMenu
{
public:
    CMenu();
    ~CMenu();
    CMenu(const CMenu&) = delete;
    CMenu& operator=(const CMenu&) = delete;

    // Builds the menu resource with that number, replacing what the menu held. False,
    // and the menu is left empty, when there is no such resource.
    bool LoadMenu(int nMenuId);
    // An empty popup menu, replacing what the menu held.
    void CreatePopupMenu();
    // Destroys the menu and its popups; popups taken from it become invalid.
    void DestroyMenu();

    // The popup at that position, owned by this menu; nullptr when the item is none.
    CMenu* GetSubMenu(int nPos) const;
    int GetMenuItemCount() const;
    // Command number of the item at that position; 0 for a separator, -1 for a popup or
    // a position out of range.
    int GetMenuItemID(int nPos) const;
    // Text of the item (or caption of the popup) at that position.
    QString GetMenuString(int nPos) const;
    // MF_CHECKED, MF_GRAYED and MF_SEPARATOR of the item at that position; ~0u when
    // there is none.
    unsigned GetMenuState(int nPos) const;

    // By command number; false when no item has it.
    bool CheckMenuItem(int nId, bool bCheck);
    bool EnableMenuItem(int nId, bool bEnable);
    // Appends an item (MF_STRING, with MF_CHECKED or MF_GRAYED) or a separator.
    bool AppendMenu(unsigned nFlags, int nId = 0, const QString& text = {});
    // Appends an empty popup with that caption, owned by this menu and drawn in its look.
    CMenu* AppendPopup(const QString& caption);
    // Removes the item at that position; a popup there is destroyed with it.
    bool RemoveMenu(int nPos);

    // Ties the menu's window to the owner's window: it opens as the owner's popup and
    // takes the owner's font.
    void SetOwnerWindow(QWidget* pOwner);

    // The menu's window, for showing it; nullptr after DestroyMenu.
    QMenu* GetQMenu() const { return m_pMenu; }
    // The command number an item of this menu carries.
    static int CommandOf(const QAction* pAction);

private:
    QAction* ActionAt(int nPos) const;
    QAction* FindCommand(int nId) const;

    // The owner window deletes the menu's window with itself if it goes first.
    QPointer<QMenu> m_pMenu;
    std::vector<std::unique_ptr<CMenu>> m_popups;
};
