/*
 * Holds the program's menus as constant tables and looks one up by its resource number. Item
 * arrays are gathered into popups, the popups into a menu, and the lookup hands out a pointer into
 * the outermost table. Captions are stored as untranslated source text, merely marked for the
 * translation tools under the context "Talwick", so whoever displays them has to translate them.
 */
#include "MenuTemplates.h"

#include "Resource.h"

#include <QtGlobal>

#include <array>

namespace {

// Command number 0 and an empty text: a separator carries no command. The item arrays below copy
// this value, so it has to be defined ahead of them.
constexpr MenuItemTemplate kSeparator{0, "", MF_SEPARATOR};

// The camera menu replaces the placeholder at each opening.
constexpr MenuItemTemplate kDevices[] = {
    {ID_DEVICE_PLACEHOLDER, QT_TRANSLATE_NOOP("Talwick", "Normal"), MF_STRING},
};

// Five anaglyph colour pairs and the polarised mode.
constexpr MenuItemTemplate k3DModes[] = {
    {ID_3D_RED_CYAN, QT_TRANSLATE_NOOP("Talwick", "Colour pair: red/cyan"), MF_STRING},
    {ID_3D_RED_BLUE, QT_TRANSLATE_NOOP("Talwick", "Colour pair: red/blue"), MF_STRING},
    {ID_3D_RED_GREEN, QT_TRANSLATE_NOOP("Talwick", "Colour pair: red/green"), MF_STRING},
    {ID_3D_GREEN_MAGENTA, QT_TRANSLATE_NOOP("Talwick", "Colour pair: green/magenta"), MF_STRING},
    {ID_3D_YELLOW_BLUE, QT_TRANSLATE_NOOP("Talwick", "Colour pair: yellow/blue"), MF_STRING},
    kSeparator,
    {ID_3D_POLARISED, QT_TRANSLATE_NOOP("Talwick", "Polarised"), MF_STRING},
};

// The file list's right-click menu while files are selected.
constexpr MenuItemTemplate kFileCommands[] = {
    {ID_FILE_OPEN, QT_TRANSLATE_NOOP("Talwick", "Open(&O)"), MF_STRING},
    kSeparator,
    {ID_FILE_COPY, QT_TRANSLATE_NOOP("Talwick", "Copy(&C)\tCtrl+C"), MF_STRING},
    {ID_FILE_CUT, QT_TRANSLATE_NOOP("Talwick", "Cut(&V)\tCtrl+X"), MF_STRING},
    {ID_FILE_DELETE, QT_TRANSLATE_NOOP("Talwick", "Delete(&D)\t\tDel"), MF_STRING},
    kSeparator,
    {ID_FILE_SELECTALL, QT_TRANSLATE_NOOP("Talwick", "Check All(&A)\tCtrl+A"), MF_STRING},
    {ID_FILE_INVERSE, QT_TRANSLATE_NOOP("Talwick", "Inverse"), MF_STRING},
    kSeparator,
    {ID_FILE_REFRESH, QT_TRANSLATE_NOOP("Talwick", "Refresh\tF5"), MF_STRING},
    kSeparator,
    {ID_FILE_PROPERTIES, QT_TRANSLATE_NOOP("Talwick", "Properties(R)"), MF_STRING},
};

// The same while nothing is selected: only select-all and refresh can act.
constexpr MenuItemTemplate kFileCommandsNoSelection[] = {
    {ID_FILE_OPEN, QT_TRANSLATE_NOOP("Talwick", "Open(&O)"), MF_GRAYED},
    kSeparator,
    {ID_FILE_COPY, QT_TRANSLATE_NOOP("Talwick", "Copy(&C)\tCtrl+C"), MF_GRAYED},
    {ID_FILE_CUT, QT_TRANSLATE_NOOP("Talwick", "Cut(&V)\tCtrl+X"), MF_GRAYED},
    {ID_FILE_DELETE, QT_TRANSLATE_NOOP("Talwick", "Delete(&D)\t\tDel"), MF_GRAYED},
    kSeparator,
    {ID_FILE_SELECTALL, QT_TRANSLATE_NOOP("Talwick", "Check All(&A)\tCtrl+A"), MF_STRING},
    {ID_FILE_INVERSE, QT_TRANSLATE_NOOP("Talwick", "Inverse"), MF_GRAYED},
    kSeparator,
    {ID_FILE_REFRESH, QT_TRANSLATE_NOOP("Talwick", "Refresh\tF5"), MF_STRING},
    kSeparator,
    {ID_FILE_PROPERTIES, QT_TRANSLATE_NOOP("Talwick", "Properties(R)"), MF_GRAYED},
};

// The last two popups share one title, so a title does not identify a popup; their position does:
// index 2 is the file list's menu with a selection, index 3 the one without. Inserting or
// reordering rows shifts these positions.
constexpr PopupTemplate kMenuPopups[] = {
    {QT_TRANSLATE_NOOP("Talwick", "Device Selection"), kDevices},
    {QT_TRANSLATE_NOOP("Talwick", "3D Mode Selection"), k3DModes},
    {QT_TRANSLATE_NOOP("Talwick", "Right-Click Menu"), kFileCommands},
    {QT_TRANSLATE_NOOP("Talwick", "Right-Click Menu"), kFileCommandsNoSelection},
};

// The array's length is deduced from its rows, so a further menu needs just another row here.
constexpr std::array kMenus = {
    MenuTemplate{IDR_MENU, kMenuPopups},
};

} // namespace

// Linear search, first match wins: 137 (IDR_MENU) yields the first row's address, 102 yields
// nullptr. The pointer refers to static data, so the caller must not free it.
const MenuTemplate* FindMenuTemplate(int nMenuId)
{
    // Iterating by reference matters: with a copy, the returned address would dangle once the
    // function ends.
    for (const MenuTemplate& menu : kMenus) {
        if (menu.nId == nMenuId)
            return &menu;
    }
    return nullptr;
}
