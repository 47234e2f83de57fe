#pragma once

#include <span>

// States of a menu item, in a template and in a built menu.
enum MenuItemFlags : unsigned
{
    MF_STRING = 0x0,
    MF_GRAYED = 0x1,
    MF_CHECKED = 0x8,
    MF_SEPARATOR = 0x800,
};

struct MenuItemTemplate
{
    int nId;               // 0 for a separator
    const char* pszText;   // English (translated by ResourceText), "&" before the mnemonic, "\t" before the key text
    unsigned nFlags;
};

struct PopupTemplate
{
    const char* pszCaption;   // English, translated by ResourceText
    std::span<const MenuItemTemplate> items;
};

struct MenuTemplate
{
    int nId;
    std::span<const PopupTemplate> popups;
};
