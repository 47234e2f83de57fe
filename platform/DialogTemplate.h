#pragma once

#include <span>

// The declarative form of every window of the program: a dialog template lists its
// controls with their numbers, kinds, texts, places and initial states. Places and sizes
// are in dialog units; the dialog base turns them into pixels by one fixed rule.

enum class ControlKind
{
    PushButton,
    DefPushButton,      // the dialog's default button
    PushLikeCheckBox,   // a button that stays down while checked
    StaticText,
    Icon,               // the program's icon (resource 128)
    Frame,              // an empty area other windows are placed in (the picture area)
    Edit,
    Tab,                // a frame drawn behind other controls
    ListView,
    Browser,            // placeholder the web panel fills with its browser
};

// Initial states of a control; none means visible and enabled.
enum ControlStyle : unsigned
{
    CS_NONE = 0x0,
    CS_HIDDEN = 0x1,
    CS_DISABLED = 0x2,
    CS_READONLY = 0x4,
};

struct ControlTemplate
{
    int nId;
    ControlKind kind;
    // Caption of buttons and static texts; for the other kinds the control's accessible
    // name. English, translated by ResourceText as the window is made.
    const char* pszText;
    int x, y, cx, cy;
    unsigned nStyle;
};

enum class DialogFrame
{
    Child,       // a child window without caption, placed by its parent
    Resizable,   // a top-level window with caption, sizable
    Fixed,       // a top-level dialog with caption and fixed size
    Popup,       // a top-level window without caption
};

struct DialogTemplate
{
    int nId;
    DialogFrame frame;
    const char* pszCaption;   // English, translated as above; empty for windows without caption
    int cx, cy;
    // In back-to-front order: a control listed earlier lies behind the later ones.
    std::span<const ControlTemplate> controls;
};
