#pragma once

// The control numbers of each window's template, named once: the templates, the keyboard
// shortcuts, the spoken names and the windows' own code all use these names, so that a wrong
// control fails to compile. The numbers are the older design's; the same number may name
// different controls in different windows.

// Main window (template 102).
namespace MainWindowControl {
constexpr int Picture = 1004;      // picture area, host of the video window
constexpr int VideoTab = 1006;     // frame around the picture area
constexpr int Tab2 = 1007;         // hidden, never shown
constexpr int Tab3 = 1008;         // hidden, never shown
constexpr int FileList = 1009;     // the media library list
constexpr int Mode2D = 1026;       // mode buttons; their commands enter the modes
constexpr int Mode3D = 1027;
constexpr int ModeWeb = 1028;
constexpr int Banner = 1029;       // host of the banner browser
constexpr int ShowVideo = 1043;    // hidden; its command does nothing
constexpr int StopVideo = 1044;    // hidden; its command releases the preview
constexpr int Folder = 1056;       // read-only capture folder box
constexpr int Browse = 1057;       // folder browse button
constexpr int ModeTab = 1058;      // small tab shown in 3D mode, holds the way back to 2D
} // namespace MainWindowControl

// 2D control panel (template 131).
namespace Panel2DControl {
constexpr int Tab = 1054;
constexpr int FullScreen = 1000;
constexpr int Device = 1031;
constexpr int Contrast = 1071;
constexpr int ZoomIn = 1034;
constexpr int ZoomOut = 1035;
constexpr int Capture = 1032;
constexpr int Freeze = 1037;
constexpr int ZoomFull = 1036;
constexpr int Properties = 1030;
constexpr int Format = 1033;
constexpr int Invert = 1072;
constexpr int Read = 1073;
constexpr int Status = 1060;
constexpr int ZoomLabel = 1061;
} // namespace Panel2DControl

// 3D control panel (template 132).
namespace Panel3DControl {
constexpr int Tab = 1062;
constexpr int Properties = 1045;
constexpr int FullScreen = 1032;
constexpr int Format = 1030;
constexpr int Device = 1031;
constexpr int Record = 1048;
constexpr int Capture = 1038;
constexpr int ZoomIn = 1041;
constexpr int ZoomOut = 1040;
constexpr int ZoomFull = 1042;
constexpr int StereoMode = 1047;
constexpr int EyeSwap = 1049;
constexpr int Up = 1033;
constexpr int Down = 1036;
constexpr int Left = 1035;
constexpr int Right = 1034;
constexpr int Centre = 1050;
constexpr int Status = 1051;
constexpr int RecordClock = 1052;
} // namespace Panel3DControl

// Web panel (template 133).
namespace WebPanelControl {
constexpr int Browser = 1029;
} // namespace WebPanelControl

// Full-screen control bar (template 142).
namespace FullScreenBarControl {
constexpr int Exit = 1000;
constexpr int Contrast = 1035;
constexpr int ZoomIn = 1032;
constexpr int ZoomOut = 1034;
constexpr int Capture = 1030;
constexpr int Freeze = 1033;
constexpr int Record = 1031;
constexpr int Read = 1036;         // never shown: reached only by its command
} // namespace FullScreenBarControl
