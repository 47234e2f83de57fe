#pragma once

#include "DialogIds.h"

// Numbers of the program's resources: templates, icon, menu, strings and the commands of
// the menu. Control numbers are named in ControlIds.h.

// Dialog templates.
constexpr int IDD_ABOUTBOX = 100;
constexpr int IDD_MAIN_WINDOW = 102;
constexpr int IDD_DIALOG2D = 131;
constexpr int IDD_DIALOG3D = 132;
constexpr int IDD_DIALOGWEB = 133;
constexpr int IDD_FULLSCREENWINDOW = 135;
constexpr int IDD_FULLSCREENBAR = 142;

// The About box's version line, filled in with the program's version.
constexpr int IDC_ABOUT_VERSION = 1101;

// Icon and menu.
constexpr int IDR_MAINFRAME = 128;
constexpr int IDR_MENU = 137;

// String table.
constexpr int IDS_ABOUTBOX = 101;   // has no entry: the system menu gets no About item
constexpr int IDS_RECORD = 102;
constexpr int IDS_STOP = 103;
constexpr int IDS_MODE = 104;
constexpr int IDS_FULLSCREEN = 105;
constexpr int IDS_RESOLUTION = 106;
constexpr int IDS_DEVICE = 107;
constexpr int IDS_FREEZE = 108;
constexpr int IDS_CAPTURE = 109;
constexpr int IDS_ZOOMIN = 110;
constexpr int IDS_ZOOMOUT = 111;
constexpr int IDS_ZOOMFULL = 112;
constexpr int IDS_NODEVICE = 113;
constexpr int IDS_3DMODE = 114;
constexpr int IDS_EYESWAP = 115;
constexpr int IDS_READALOUD = 116;
constexpr int IDS_EXIT = 1000;

// Commands of menu 137.
constexpr int ID_3D_RED_CYAN = 32775;
constexpr int ID_3D_RED_BLUE = 32776;
constexpr int ID_3D_RED_GREEN = 32777;
constexpr int ID_3D_GREEN_MAGENTA = 32778;
constexpr int ID_3D_YELLOW_BLUE = 32779;
constexpr int ID_3D_POLARISED = 32780;
constexpr int ID_FILE_PROPERTIES = 32781;
constexpr int ID_FILE_COPY = 32782;
constexpr int ID_FILE_DELETE = 32784;
constexpr int ID_FILE_OPEN = 32785;
constexpr int ID_FILE_REFRESH = 32786;
constexpr int ID_FILE_SELECTALL = 32787;
constexpr int ID_FILE_INVERSE = 32788;
constexpr int ID_FILE_CUT = 32790;
constexpr int ID_DEVICE_PLACEHOLDER = 32791;
