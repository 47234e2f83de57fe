#pragma once

// Controls of the main window's template (102) and the commands the main window handles
// besides them.

constexpr int IDC_PICTURE = 1004;      // picture area, host of the video window
constexpr int IDC_VIDEOTAB = 1006;     // frame around the picture area
constexpr int IDC_TAB2 = 1007;         // hidden, never shown
constexpr int IDC_TAB3 = 1008;         // hidden, never shown
constexpr int IDC_FILELIST = 1009;     // the media library list
constexpr int IDC_MODE2D = 1026;       // mode buttons; their commands enter the modes
constexpr int IDC_MODE3D = 1027;
constexpr int IDC_MODEWEB = 1028;
constexpr int IDC_BANNER = 1029;       // host of the banner browser
constexpr int IDC_SHOWVIDEO = 1043;    // hidden; its command does nothing
constexpr int IDC_STOPVIDEO = 1044;    // hidden; its command releases the preview
constexpr int IDC_FOLDER = 1056;       // read-only capture folder box
constexpr int IDC_BROWSE = 1057;       // folder browse button
constexpr int IDC_MODETAB = 1058;      // small tab shown in 3D mode, holds the way back to 2D

// The About command (the system menu's command on other desktops).
constexpr int IDM_ABOUTBOX = 0x0010;

// The picture's commands of the window menu in 2D mode; each does what its key does.
constexpr int IDM_READINGLINE = 0x0020;
constexpr int IDM_READINGSTRIP = 0x0021;
constexpr int IDM_TURN = 0x0022;
constexpr int IDM_MIRROR = 0x0023;
constexpr int IDM_CAMERASETTINGS = 0x0024;
// Reading aloud, in 2D and 3D mode.
constexpr int IDM_READALOUD = 0x0028;
constexpr int IDM_TEXTVIEW = 0x0029;
constexpr int IDM_VOICING = 0x002A;
constexpr int IDM_SAVETEXT = 0x002B;
constexpr int IDM_COLOURPAIR = 0x0030;   // plus the pair's number: one command a colour pair
