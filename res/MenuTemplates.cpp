#include "MenuTemplates.h"

#include "Resource.h"

#include <array>

namespace {

constexpr MenuItemTemplate kSeparator{0, "", MF_SEPARATOR};

// "设备选择" (device selection): the camera menu replaces the placeholder at each opening.
constexpr MenuItemTemplate kDevices[] = {
    {ID_DEVICE_PLACEHOLDER, "Normal", MF_STRING},
};

// "3D模式选择" (3D mode selection): five anaglyph colour pairs and the polarised mode.
constexpr MenuItemTemplate k3DModes[] = {
    {ID_3D_RED_CYAN, "偏色-红青", MF_STRING},
    {ID_3D_RED_BLUE, "偏色-红蓝", MF_STRING},
    {ID_3D_RED_GREEN, "偏色-红绿", MF_STRING},
    {ID_3D_GREEN_MAGENTA, "偏色-绿品红", MF_STRING},
    {ID_3D_YELLOW_BLUE, "偏色-黄蓝", MF_STRING},
    kSeparator,
    {ID_3D_POLARISED, "偏振模式", MF_STRING},
};

// "右键功能" (right-click functions) while files are selected.
constexpr MenuItemTemplate kFileCommands[] = {
    {ID_FILE_OPEN, "Open(&O)", MF_STRING},
    kSeparator,
    {ID_FILE_COPY, "Copy(&C)\tCtrl+C", MF_STRING},
    {ID_FILE_CUT, "Cut(&V)\tCtrl+X", MF_STRING},
    {ID_FILE_DELETE, "Delete(&D)\t\tDel", MF_STRING},
    kSeparator,
    {ID_FILE_SELECTALL, "Check All(&A)\tCtrl+A", MF_STRING},
    {ID_FILE_INVERSE, "Inverse", MF_STRING},
    kSeparator,
    {ID_FILE_REFRESH, "Refresh\tF5", MF_STRING},
    kSeparator,
    {ID_FILE_PROPERTIES, "Properties(R)", MF_STRING},
};

// The same while nothing is selected: only select-all and refresh can act.
constexpr MenuItemTemplate kFileCommandsNoSelection[] = {
    {ID_FILE_OPEN, "Open(&O)", MF_GRAYED},
    kSeparator,
    {ID_FILE_COPY, "Copy(&C)\tCtrl+C", MF_GRAYED},
    {ID_FILE_CUT, "Cut(&V)\tCtrl+X", MF_GRAYED},
    {ID_FILE_DELETE, "Delete(&D)\t\tDel", MF_GRAYED},
    kSeparator,
    {ID_FILE_SELECTALL, "Check All(&A)\tCtrl+A", MF_STRING},
    {ID_FILE_INVERSE, "Inverse", MF_GRAYED},
    kSeparator,
    {ID_FILE_REFRESH, "Refresh\tF5", MF_STRING},
    kSeparator,
    {ID_FILE_PROPERTIES, "Properties(R)", MF_GRAYED},
};

constexpr PopupTemplate kMenuPopups[] = {
    {"设备选择", kDevices},
    {"3D模式选择", k3DModes},
    {"右键功能", kFileCommands},
    {"右键功能", kFileCommandsNoSelection},
};

constexpr std::array kMenus = {
    MenuTemplate{IDR_MENU, kMenuPopups},
};

} // namespace

const MenuTemplate* FindMenuTemplate(int nMenuId)
{
    for (const MenuTemplate& menu : kMenus) {
        if (menu.nId == nMenuId)
            return &menu;
    }
    return nullptr;
}
