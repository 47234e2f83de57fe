/*
 * Holds the layouts of the program's windows as constant tables and finds them by number. Each
 * control row gives the control's number, kind, text, left, top, width, height and state flags;
 * kTemplates joins such a table to a window's number, frame, title and size. FindDialogTemplate
 * hands out a pointer into kTemplates, so no layout is built or freed at run time.
 * QT_TRANSLATE_NOOP only marks a text for the "Talwick" translation context and leaves the source
 * text in the table, so the code that shows it has to translate it. Unmarked texts such as "x1"
 * are not collected for translation.
 */
#include "DialogTemplates.h"

#include "ControlIds.h"
#include "Resource.h"

#include <QtGlobal>

#include <array>

namespace {

using K = ControlKind;

// About box.
constexpr ControlTemplate kAbout[] = {
    {IDC_STATIC, K::Icon, "Talwick", 10, 10, 24, 24, CS_NONE},
    {IDC_ABOUT_VERSION, K::StaticText, QT_TRANSLATE_NOOP("Talwick", "Talwick Version %1"), 42, 16, 118, 12, CS_NONE},
    {IDOK, K::DefPushButton, QT_TRANSLATE_NOOP("Talwick", "OK"), 110, 40, 50, 16, CS_NONE},
};

// Main window. The panels' layout code places most of these at run time.
constexpr ControlTemplate kMain[] = {
    {MainWindowControl::VideoTab, K::Tab, QT_TRANSLATE_NOOP("Talwick", "Video"), 32, 6, 322, 230, CS_NONE},          // frame around the picture
    {MainWindowControl::Tab2, K::Tab, QT_TRANSLATE_NOOP("Talwick", "Tab2"), 2, 200, 26, 20, CS_HIDDEN},
    {MainWindowControl::Tab3, K::Tab, QT_TRANSLATE_NOOP("Talwick", "Tab3"), 2, 224, 26, 20, CS_HIDDEN},
    {MainWindowControl::ModeTab, K::Tab, QT_TRANSLATE_NOOP("Talwick", "3D"), 2, 84, 28, 30, CS_HIDDEN},              // shown in 3D mode only
    {MainWindowControl::Picture, K::Frame, QT_TRANSLATE_NOOP("Talwick", "Picture"), 36, 10, 314, 222, CS_NONE},      // hosts the video window
    {MainWindowControl::FileList, K::ListView, QT_TRANSLATE_NOOP("Talwick", "Captured files"), 358, 16, 80, 220, CS_NONE},
    {MainWindowControl::Folder, K::Edit, QT_TRANSLATE_NOOP("Talwick", "Capture folder"), 358, 6, 70, 9, CS_READONLY},
    {MainWindowControl::Browse, K::PushButton, QT_TRANSLATE_NOOP("Talwick", "Browse"), 430, 6, 8, 8, CS_NONE},
    {MainWindowControl::Mode2D, K::PushButton, QT_TRANSLATE_NOOP("Talwick", "2D"), 6, 6, 20, 20, CS_HIDDEN | CS_DISABLED},
    {MainWindowControl::Mode3D, K::PushButton, QT_TRANSLATE_NOOP("Talwick", "3D"), 6, 30, 20, 20, CS_HIDDEN | CS_DISABLED},
    {MainWindowControl::ModeWeb, K::PushButton, QT_TRANSLATE_NOOP("Talwick", "Web"), 6, 54, 20, 20, CS_HIDDEN | CS_DISABLED},
    {MainWindowControl::Banner, K::Browser, QT_TRANSLATE_NOOP("Talwick", "Banner"), 358, 240, 80, 36, CS_NONE},
    {MainWindowControl::ShowVideo, K::PushButton, QT_TRANSLATE_NOOP("Talwick", "ShowVideo"), 6, 240, 20, 10, CS_HIDDEN},
    {MainWindowControl::StopVideo, K::PushButton, QT_TRANSLATE_NOOP("Talwick", "StopVideo"), 6, 252, 20, 10, CS_HIDDEN},
};

// 2D control panel.
constexpr ControlTemplate kPanel2D[] = {
    {Panel2DControl::Tab, K::Tab, QT_TRANSLATE_NOOP("Talwick", "Tab1"), 0, 0, 346, 43, CS_NONE},
    {Panel2DControl::FullScreen, K::PushButton, QT_TRANSLATE_NOOP("Talwick", "Full Screen"), 4, 13, 20, 20, CS_NONE},
    {Panel2DControl::Device, K::PushButton, QT_TRANSLATE_NOOP("Talwick", "Device"), 36, 13, 20, 20, CS_NONE},
    {Panel2DControl::Contrast, K::PushButton, QT_TRANSLATE_NOOP("Talwick", "Mode"), 68, 13, 20, 20, CS_NONE},
    {Panel2DControl::ZoomIn, K::PushButton, QT_TRANSLATE_NOOP("Talwick", "Zoom In"), 100, 13, 20, 20, CS_NONE},
    {Panel2DControl::ZoomOut, K::PushButton, QT_TRANSLATE_NOOP("Talwick", "Zoom Out"), 132, 13, 20, 20, CS_NONE},
    {Panel2DControl::Capture, K::DefPushButton, QT_TRANSLATE_NOOP("Talwick", "Capture"), 296, 13, 21, 21, CS_NONE},
    {Panel2DControl::Freeze, K::PushLikeCheckBox, QT_TRANSLATE_NOOP("Talwick", "Freeze"), 321, 13, 21, 21, CS_NONE},
    {Panel2DControl::ZoomFull, K::PushButton, QT_TRANSLATE_NOOP("Talwick", "Full"), 164, 13, 20, 20, CS_HIDDEN},
    {Panel2DControl::Properties, K::PushButton, QT_TRANSLATE_NOOP("Talwick", "Mode"), 196, 13, 20, 20, CS_HIDDEN | CS_DISABLED},
    {Panel2DControl::Format, K::PushButton, QT_TRANSLATE_NOOP("Talwick", "Resolution Setting"), 228, 13, 20, 20, CS_HIDDEN | CS_DISABLED},
    {Panel2DControl::Invert, K::PushButton, QT_TRANSLATE_NOOP("Talwick", "B/W"), 260, 13, 20, 20, CS_HIDDEN},
    {Panel2DControl::Read, K::PushButton, QT_TRANSLATE_NOOP("Talwick", "Read Aloud"), 164, 13, 20, 20, CS_NONE},
    {Panel2DControl::Status, K::StaticText, "640 * 480 JPG / AVI", 8, 4, 72, 8, CS_HIDDEN},
    {Panel2DControl::ZoomLabel, K::StaticText, "x1", 328, 4, 15, 8, CS_HIDDEN},
};

// 3D control panel.
constexpr ControlTemplate kPanel3D[] = {
    {Panel3DControl::Tab, K::Tab, QT_TRANSLATE_NOOP("Talwick", "Tab1"), 0, 0, 334, 54, CS_NONE},
    {Panel3DControl::Properties, K::PushButton, QT_TRANSLATE_NOOP("Talwick", "Mode"), 4, 24, 16, 10, CS_NONE},
    {Panel3DControl::FullScreen, K::PushButton, QT_TRANSLATE_NOOP("Talwick", "Full Screen"), 4, 13, 16, 10, CS_NONE},
    {Panel3DControl::Format, K::PushButton, QT_TRANSLATE_NOOP("Talwick", "Resolution Setting"), 20, 24, 16, 10, CS_NONE},
    {Panel3DControl::Device, K::PushButton, QT_TRANSLATE_NOOP("Talwick", "Device"), 20, 13, 16, 10, CS_NONE},
    {Panel3DControl::Record, K::PushLikeCheckBox, QT_TRANSLATE_NOOP("Talwick", "Freeze"), 254, 14, 21, 21, CS_NONE},
    {Panel3DControl::Capture, K::PushButton, QT_TRANSLATE_NOOP("Talwick", "Capture"), 283, 14, 21, 21, CS_NONE},
    {Panel3DControl::ZoomIn, K::PushButton, QT_TRANSLATE_NOOP("Talwick", "Zoom In"), 316, 13, 14, 6, CS_NONE},
    {Panel3DControl::ZoomOut, K::PushButton, QT_TRANSLATE_NOOP("Talwick", "Zoom Out"), 316, 28, 14, 6, CS_NONE},
    {Panel3DControl::ZoomFull, K::PushButton, QT_TRANSLATE_NOOP("Talwick", "Full"), 316, 21, 14, 6, CS_NONE},
    {Panel3DControl::StereoMode, K::PushButton, QT_TRANSLATE_NOOP("Talwick", "3D Mode"), 44, 14, 20, 10, CS_NONE},
    {Panel3DControl::EyeSwap, K::PushButton, QT_TRANSLATE_NOOP("Talwick", "Left/Right Eye Exchange"), 44, 24, 20, 10, CS_NONE},
    {Panel3DControl::Up, K::PushButton, QT_TRANSLATE_NOOP("Talwick", "Up"), 78, 14, 6, 6, CS_NONE},
    {Panel3DControl::Down, K::PushButton, QT_TRANSLATE_NOOP("Talwick", "Down"), 78, 28, 6, 6, CS_NONE},
    {Panel3DControl::Left, K::PushButton, QT_TRANSLATE_NOOP("Talwick", "Left"), 72, 20, 6, 6, CS_NONE},
    {Panel3DControl::Right, K::PushButton, QT_TRANSLATE_NOOP("Talwick", "Right"), 84, 20, 6, 6, CS_NONE},
    {Panel3DControl::Centre, K::PushButton, QT_TRANSLATE_NOOP("Talwick", "Centre"), 78, 20, 7, 7, CS_NONE},
    {Panel3DControl::Status, K::StaticText, "640 * 480 JPG / AVI", 8, 4, 72, 8, CS_HIDDEN},
    {Panel3DControl::RecordClock, K::StaticText, "00:00:00", 294, 4, 40, 8, CS_NONE},
};

// Web panel.
constexpr ControlTemplate kPanelWeb[] = {
    {WebPanelControl::Browser, K::Browser, QT_TRANSLATE_NOOP("Talwick", "Web page"), 10, 10, 150, 75, CS_NONE},
};

// Full-screen control bar.
constexpr ControlTemplate kFullBar[] = {
    {FullScreenBarControl::Exit, K::PushButton, QT_TRANSLATE_NOOP("Talwick", "EXIT"), 4, 2, 20, 20, CS_NONE},
    {FullScreenBarControl::Contrast, K::PushButton, QT_TRANSLATE_NOOP("Talwick", "Mode"), 36, 2, 20, 20, CS_NONE},
    {FullScreenBarControl::ZoomIn, K::PushButton, QT_TRANSLATE_NOOP("Talwick", "Zoom In"), 68, 2, 20, 20, CS_NONE},
    {FullScreenBarControl::ZoomOut, K::PushButton, QT_TRANSLATE_NOOP("Talwick", "Zoom Out"), 100, 2, 20, 20, CS_NONE},
    {FullScreenBarControl::Capture, K::PushButton, QT_TRANSLATE_NOOP("Talwick", "Capture"), 132, 2, 21, 21, CS_NONE},
    {FullScreenBarControl::Freeze, K::PushButton, QT_TRANSLATE_NOOP("Talwick", "Freeze"), 164, 2, 21, 21, CS_NONE},
    {FullScreenBarControl::Record, K::PushButton, QT_TRANSLATE_NOOP("Talwick", "Record"), 196, 2, 20, 20, CS_HIDDEN},
    {FullScreenBarControl::Read, K::PushButton, QT_TRANSLATE_NOOP("Talwick", "Read Aloud"), 196, 2, 20, 20, CS_NONE},
    {IDOK, K::DefPushButton, QT_TRANSLATE_NOOP("Talwick", "OK"), 230, 56, 50, 14, CS_HIDDEN},
    {IDCANCEL, K::PushButton, QT_TRANSLATE_NOOP("Talwick", "Cancel"), 230, 72, 50, 14, CS_HIDDEN},
};

// The array takes its length from the rows, so a new window needs only its row here and a control
// table declared above. The two numbers after the title are width and height in the units of the
// control rows, and every control lies inside them: in kPanel2D the Freeze button ends at 321 + 21
// = 342 of 346. Some hidden controls share a place with a visible one, such as ZoomFull and Read
// at (164, 13) in kPanel2D, so only one of the two can be seen there. The empty braces give
// IDD_FULLSCREENWINDOW no controls of its own.
constexpr std::array kTemplates = {
    DialogTemplate{IDD_ABOUTBOX, DialogFrame::Fixed, QT_TRANSLATE_NOOP("Talwick", "About Talwick"), 170, 62, kAbout},
    DialogTemplate{IDD_MAIN_WINDOW, DialogFrame::Resizable, "Talwick", 440, 276, kMain},
    DialogTemplate{IDD_DIALOG2D, DialogFrame::Child, "", 346, 43, kPanel2D},
    DialogTemplate{IDD_DIALOG3D, DialogFrame::Child, "", 334, 54, kPanel3D},
    DialogTemplate{IDD_DIALOGWEB, DialogFrame::Child, "", 187, 99, kPanelWeb},
    DialogTemplate{IDD_FULLSCREENWINDOW, DialogFrame::Popup, "", 187, 98, {}},
    DialogTemplate{IDD_FULLSCREENBAR, DialogFrame::Popup, "", 288, 88, kFullBar},
};

} // namespace

// Walks the table from the top and compares window numbers. For IDD_DIALOGWEB it passes four rows
// and returns the fifth, 187 by 99 with the single browser of kPanelWeb. The result points into
// constant storage that lasts as long as the program, so callers may keep it and must not delete
// it. Control numbers have a meaning only within the template found: 1032 is Capture in the 2D
// panel but FullScreen in the 3D panel.
const DialogTemplate* FindDialogTemplate(int nTemplateId)
{
    // The loop variable has to stay a reference. Its address is returned, and the address of a
    // copy would be invalid as soon as the function ends.
    for (const DialogTemplate& dialog : kTemplates) {
        // The first match wins, so each window number may stand in the table only once; a second
        // row with the same number would never be found.
        if (dialog.nId == nTemplateId)
            return &dialog;
    }
    // An unknown number has no default layout, so the caller must check for null before using the
    // result. A window without controls is a different case: IDD_FULLSCREENWINDOW gives a valid
    // template whose control list is empty.
    return nullptr;
}
