/*
 * Fills the main window's menu from two constant tables and the state passed in. BuildWindowMenu
 * walks the table of modes and, straight after the web mode entry, has AppendPictureMenu and
 * AppendReadingMenu add their entries where the mode allows. Nothing is kept between calls: check
 * marks and the reading label show the state at the moment of building.
 */
#include "WindowMenu.h"

#include "CaptureEngine.h"
#include "ColourPair.h"
#include "MainWindowControls.h"
#include "Menu.h"
#include "MenuTemplate.h"
#include "ReadAloud.h"
#include "Resource.h"
#include "ResourceTables.h"

#include <QCoreApplication>

namespace {

struct CWindowMenuItem
{
    // 0 makes the row a separator, and its text is then not used.
    int nCommand;
    const char* pszText;
};

constexpr CWindowMenuItem kWindowMenu[] = {
    {IDC_MODE2D, QT_TRANSLATE_NOOP("Talwick", "2D Mode\tCtrl+1")},
    {IDC_MODE3D, QT_TRANSLATE_NOOP("Talwick", "3D Mode\tCtrl+2")},
    {IDC_MODEWEB, QT_TRANSLATE_NOOP("Talwick", "Web Mode\tCtrl+3")},
    {0, ""},
    {IDM_ABOUTBOX, QT_TRANSLATE_NOOP("Talwick", "About Talwick...\tF1")},
};

// The picture's part of the menu in 2D mode, after the colour pairs; checked shows whether
// the item is on.
struct CPictureMenuItem
{
    int nCommand;
    const char* pszText;
    // A plain function pointer, which lambdas without captures convert to, so that the table can
    // be constexpr.
    bool (*checked)(const CPictureModel& picture);
};

// A turn counts as on at one, two or three quarters alike; the camera settings have no on state,
// so their function returns false.
constexpr CPictureMenuItem kPictureMenu[] = {
    {IDM_READINGLINE, QT_TRANSLATE_NOOP("Talwick", "Reading Line\tL"),
     [](const CPictureModel& picture) { return picture.GetReadingGuide().bLine; }},
    {IDM_READINGSTRIP, QT_TRANSLATE_NOOP("Talwick", "Reading Strip\tB"),
     [](const CPictureModel& picture) { return picture.GetReadingGuide().bStrip; }},
    {IDM_TURN, QT_TRANSLATE_NOOP("Talwick", "Turn a Quarter Clockwise\tO"),
     [](const CPictureModel& picture) { return picture.GetTurn().nQuarterTurns != 0; }},
    {IDM_MIRROR, QT_TRANSLATE_NOOP("Talwick", "Mirror\tM"),
     [](const CPictureModel& picture) { return picture.GetTurn().bMirror; }},
    {IDM_CAMERASETTINGS, QT_TRANSLATE_NOOP("Talwick", "Camera Settings...\tK"),
     [](const CPictureModel&) { return false; }},
};

unsigned Checked(bool bOn)
{
    return MF_STRING | (bOn ? MF_CHECKED : 0u);
}

void AppendPictureMenu(CMenu& menu, const CPictureModel& picture)
{
    menu.AppendMenu(MF_SEPARATOR);
    CMenu* pPairs = menu.AppendPopup(QCoreApplication::translate("Talwick", "Colour Pair\tP"));
    // Pairs take consecutive command numbers from IDM_COLOURPAIR: the fifth, nPair 4, runs
    // IDM_COLOURPAIR + 4. Adding a pair uses up one more number after them.
    for (std::size_t nPair = 0; nPair < ColourPairs().size(); ++nPair)
        pPairs->AppendMenu(Checked(nPair == picture.GetColourPair()), IDM_COLOURPAIR + static_cast<int>(nPair),
                           ColourPairName(nPair));
    for (const CPictureMenuItem& item : kPictureMenu)
        menu.AppendMenu(Checked(item.checked(picture)), item.nCommand, ResourceText(item.pszText));
}

void AppendReadingMenu(CMenu& menu, const CReadAloud& reader, bool bTextViewShown)
{
    const auto text = [](const char* pszText) { return QCoreApplication::translate("Talwick", pszText); };
    menu.AppendMenu(MF_SEPARATOR);
    // One command under two labels: only the text depends on whether a reading is under way.
    menu.AppendMenu(MF_STRING, IDM_READALOUD,
                    reader.IsReading() ? text(QT_TRANSLATE_NOOP("Talwick", "Pause or Go On Reading\tT"))
                                       : text(QT_TRANSLATE_NOOP("Talwick", "Read the Page Aloud\tT")));
    menu.AppendMenu(Checked(bTextViewShown), IDM_TEXTVIEW, text(QT_TRANSLATE_NOOP("Talwick", "Text Read Aloud\tCtrl+T")));
    menu.AppendMenu(Checked(reader.IsVoicing()), IDM_VOICING, text(QT_TRANSLATE_NOOP("Talwick", "Voicing\tV")));
    menu.AppendMenu(Checked(reader.IsSavingText()), IDM_SAVETEXT,
                    text(QT_TRANSLATE_NOOP("Talwick", "Save the Text with Snapshots")));
}

} // namespace

void BuildWindowMenu(CMenu& menu, const CWindowMenuState& state)
{
    menu.CreatePopupMenu();
    for (const CWindowMenuItem& item : kWindowMenu) {
        if (item.nCommand == 0) {
            menu.AppendMenu(MF_SEPARATOR);
            continue;
        }
        // Relies on the three mode commands being consecutive in the order of nMode: with nMode 1
        // the sum is IDC_MODE3D, and that entry gets the check.
        menu.AppendMenu(Checked(item.nCommand == IDC_MODE2D + state.nMode), item.nCommand, ResourceText(item.pszText));
        // The picture's own entries follow the modes, in 2D mode, where its keys work.
        if (item.nCommand == IDC_MODEWEB && state.nMode == 0)
            AppendPictureMenu(menu, state.engine.GetPicture());
        // With nMode 0 these follow the picture's entries, with 1 they come directly after the
        // modes. Each group opens with its own separator, and the table's separator then sets off
        // the About entry.
        if (item.nCommand == IDC_MODEWEB && state.nMode != 2 && state.pReader)
            AppendReadingMenu(menu, *state.pReader, state.bTextViewShown);
    }
}
