// Menu 137 as the program loads it, and the operations the panels use on its popups.

#include "Menu.h"
#include "MenuTemplate.h"
#include "Resource.h"

#include <gtest/gtest.h>

#include <QMenu>

namespace {

// pszText and bGrayed count for commands alone; a separator is known by its number 0.
struct ExpectedItem
{
    int nId;   // 0: separator
    const char* pszText;
    bool bGrayed;
};

void ExpectPopup(CMenu& menu, int nPos, const char* pszCaption, std::initializer_list<ExpectedItem> items)
{
    SCOPED_TRACE(testing::Message() << "popup " << nPos);
    // A popup entry carries no command, so its number is -1, which keeps it apart from a
    // separator's 0.
    EXPECT_EQ(menu.GetMenuItemID(nPos), -1);
    EXPECT_EQ(menu.GetMenuString(nPos), QString::fromUtf8(pszCaption));
    CMenu* pPopup = menu.GetSubMenu(nPos);
    ASSERT_NE(pPopup, nullptr);
    // The count is settled first, so the loop below stays within the popup's positions.
    ASSERT_EQ(pPopup->GetMenuItemCount(), static_cast<int>(items.size()));
    int nItem = 0;
    for (const ExpectedItem& item : items) {
        SCOPED_TRACE(testing::Message() << "item " << nItem);
        EXPECT_EQ(pPopup->GetMenuItemID(nItem), item.nId);
        if (item.nId == 0) {
            EXPECT_EQ(pPopup->GetMenuState(nItem), MF_SEPARATOR);
        } else {
            EXPECT_EQ(pPopup->GetMenuString(nItem), QString::fromUtf8(item.pszText));
            // The whole state is compared, so an unexpected check mark would fail as well.
            EXPECT_EQ(pPopup->GetMenuState(nItem), item.bGrayed ? MF_GRAYED : 0u);
        }
        ++nItem;
    }
}

TEST(Menu137, PopupsWithTheirItems)
{
    CMenu menu;
    ASSERT_TRUE(menu.LoadMenu(IDR_MENU));
    ASSERT_EQ(menu.GetMenuItemCount(), 4);

    ExpectPopup(menu, 0, "Device Selection", {{32791, "Normal", false}});
    ExpectPopup(menu, 1, "3D Mode Selection", {
        {32775, "Colour pair: red/cyan", false},
        {32776, "Colour pair: red/blue", false},
        {32777, "Colour pair: red/green", false},
        {32778, "Colour pair: green/magenta", false},
        {32779, "Colour pair: yellow/blue", false},
        {0, nullptr, false},
        {32780, "Polarised", false},
    });
    ExpectPopup(menu, 2, "Right-Click Menu", {
        {32785, "Open(&O)", false},
        {0, nullptr, false},
        {32782, "Copy(&C)\tCtrl+C", false},
        {32790, "Cut(&V)\tCtrl+X", false},
        {32784, "Delete(&D)\t\tDel", false},
        {0, nullptr, false},
        {32787, "Check All(&A)\tCtrl+A", false},
        {32788, "Inverse", false},
        {0, nullptr, false},
        {32786, "Refresh\tF5", false},
        {0, nullptr, false},
        {32781, "Properties(R)", false},
    });
    // Shown while no file is selected: only select-all and refresh can act.
    ExpectPopup(menu, 3, "Right-Click Menu", {
        {32785, "Open(&O)", true},
        {0, nullptr, false},
        {32782, "Copy(&C)\tCtrl+C", true},
        {32790, "Cut(&V)\tCtrl+X", true},
        {32784, "Delete(&D)\t\tDel", true},
        {0, nullptr, false},
        {32787, "Check All(&A)\tCtrl+A", false},
        {32788, "Inverse", true},
        {0, nullptr, false},
        {32786, "Refresh\tF5", false},
        {0, nullptr, false},
        {32781, "Properties(R)", true},
    });
    // Position 4 is one past the last of the four popups. The state answers ~0u there, because 0
    // already means a plain item.
    EXPECT_EQ(menu.GetSubMenu(4), nullptr);
    EXPECT_EQ(menu.GetMenuItemID(4), -1);
    EXPECT_EQ(menu.GetMenuState(4), ~0u);
}

// The camera menu's way with the first popup: cameras appended, the current one checked,
// the placeholder removed.
TEST(Menu137, CameraItemsReplaceThePlaceholder)
{
    CMenu menu;
    ASSERT_TRUE(menu.LoadMenu(IDR_MENU));
    CMenu* pDevices = menu.GetSubMenu(0);
    ASSERT_NE(pDevices, nullptr);
    EXPECT_TRUE(pDevices->AppendMenu(MF_STRING, 1, "Document camera"));
    EXPECT_TRUE(pDevices->AppendMenu(MF_STRING | MF_CHECKED, 2, "Stereo camera"));
    // Appending first gives the placeholder, 1 and 2 at positions 0 to 2. RemoveMenu() goes by
    // position, so removing 0 moves the cameras to 0 and 1.
    EXPECT_TRUE(pDevices->RemoveMenu(0));
    // Out of range with two items left: the call must fail and change nothing.
    EXPECT_FALSE(pDevices->RemoveMenu(5));

    ASSERT_EQ(pDevices->GetMenuItemCount(), 2);
    EXPECT_EQ(pDevices->GetMenuItemID(0), 1);
    EXPECT_EQ(pDevices->GetMenuString(0), "Document camera");
    EXPECT_EQ(pDevices->GetMenuState(0), 0u);
    EXPECT_EQ(pDevices->GetMenuItemID(1), 2);
    EXPECT_EQ(pDevices->GetMenuState(1), MF_CHECKED);
}

TEST(Menu137, CheckAndEnableByCommandNumber)
{
    CMenu menu;
    ASSERT_TRUE(menu.LoadMenu(IDR_MENU));
    CMenu* pModes = menu.GetSubMenu(1);
    // CheckMenuItem() and EnableMenuItem() take the command number, GetMenuState() the position:
    // 32780 stands at 6, after five colour pairs and the separator at 5.
    EXPECT_TRUE(pModes->CheckMenuItem(32780, true));
    EXPECT_EQ(pModes->GetMenuState(6), MF_CHECKED);
    EXPECT_TRUE(pModes->CheckMenuItem(32780, false));
    EXPECT_EQ(pModes->GetMenuState(6), 0u);
    EXPECT_TRUE(pModes->EnableMenuItem(32776, false));
    EXPECT_EQ(pModes->GetMenuState(1), MF_GRAYED);
    EXPECT_FALSE(pModes->CheckMenuItem(32785, true));   // an item of another popup
    EXPECT_FALSE(pModes->EnableMenuItem(0, false));     // separators carry no command

    // Changes live in the loaded copy only.
    CMenu fresh;
    ASSERT_TRUE(fresh.LoadMenu(IDR_MENU));
    // Position 1 is 32776, greyed in the other menu above and enabled again in this new load.
    EXPECT_EQ(fresh.GetSubMenu(1)->GetMenuState(1), 0u);
}

TEST(Menu137, DestroyAndUnknownResource)
{
    CMenu menu;
    EXPECT_FALSE(menu.LoadMenu(4711));
    // A failed load leaves an empty menu with no QMenu behind it, and the same object can load
    // again afterwards.
    EXPECT_EQ(menu.GetMenuItemCount(), 0);
    EXPECT_EQ(menu.GetQMenu(), nullptr);

    ASSERT_TRUE(menu.LoadMenu(IDR_MENU));
    EXPECT_TRUE(menu.RemoveMenu(1));   // a popup goes with its item
    EXPECT_EQ(menu.GetMenuItemCount(), 3);
    // The positions close up: the popup that was at 2 is now at 1.
    EXPECT_EQ(menu.GetMenuString(1), "Right-Click Menu");
    menu.DestroyMenu();
    EXPECT_EQ(menu.GetMenuItemCount(), 0);
    EXPECT_EQ(menu.GetSubMenu(0), nullptr);
    // After DestroyMenu() there is nothing to append to, and the call does not start a new menu.
    EXPECT_FALSE(menu.AppendMenu(MF_STRING, 1, "x"));
}

TEST(Menu137, ReadableFont)
{
    CMenu menu;
    ASSERT_TRUE(menu.LoadMenu(IDR_MENU));
    // The same floor of 16 points as for the panel's button font; a font sized in pixels would
    // report -1 and fail.
    EXPECT_GE(menu.GetSubMenu(2)->GetQMenu()->font().pointSizeF(), 16.0);
}

} // namespace
