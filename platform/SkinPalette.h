#pragma once

#include <QPalette>

struct CSkinScheme;

// A palette in a scheme's colours, for the windows the skin does not draw itself: Qt's own
// dialogs, file pickers, message boxes, menus and tooltips. Text, placeholders, links and
// disabled text in the scheme's text colours on its background; selections in the pressed
// colours; so every pair keeps the contrast the skin was checked for.
QPalette SkinPalette(const CSkinScheme& scheme);
