#pragma once

#include "ControlIds.h"

// The main window's controls (ControlIds.h), by their names in the window's code, and the
// commands the main window handles besides them.

constexpr int IDC_PICTURE = MainWindowControl::Picture;
constexpr int IDC_VIDEOTAB = MainWindowControl::VideoTab;
constexpr int IDC_TAB2 = MainWindowControl::Tab2;
constexpr int IDC_TAB3 = MainWindowControl::Tab3;
constexpr int IDC_FILELIST = MainWindowControl::FileList;
constexpr int IDC_MODE2D = MainWindowControl::Mode2D;
constexpr int IDC_MODE3D = MainWindowControl::Mode3D;
constexpr int IDC_MODEWEB = MainWindowControl::ModeWeb;
constexpr int IDC_BANNER = MainWindowControl::Banner;
constexpr int IDC_SHOWVIDEO = MainWindowControl::ShowVideo;
constexpr int IDC_STOPVIDEO = MainWindowControl::StopVideo;
constexpr int IDC_FOLDER = MainWindowControl::Folder;
constexpr int IDC_BROWSE = MainWindowControl::Browse;
constexpr int IDC_MODETAB = MainWindowControl::ModeTab;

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
