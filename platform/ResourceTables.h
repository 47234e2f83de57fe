#pragma once

#include <QString>
#include <Qt>

struct DialogTemplate;
struct MenuTemplate;

// What the window layer reads of the program's resources: templates, menus, icons, the
// shortcut table and the spoken button names. The resources sit above this layer, so the
// program registers its tables here at start-up, before the first window is made.
class IResourceTables
{
public:
    // The template or menu with that number, or nullptr.
    virtual const DialogTemplate* FindDialogTemplate(int nTemplateId) const = 0;
    virtual const MenuTemplate* FindMenuTemplate(int nMenuId) const = 0;
    // Qt resource path of the SVG picture behind the icon with that number, or nullptr.
    virtual const char* FindIconResource(int nIconId) const = 0;
    // The icon an Icon control shows: the program's own.
    virtual int GetProgramIconId() const = 0;
    // The control of template nTemplateId whose command this key runs; 0 when none.
    virtual int FindShortcutControl(int nTemplateId, int nKey, Qt::KeyboardModifiers modifiers) const = 0;
    // The names of the keys of a control, "F11" or "+, ="; empty for none.
    virtual QString ShortcutKeyNames(int nTemplateId, int nControlId) const = 0;
    // What a screen reader calls a button whose caption does not say what it does; empty
    // when the caption does.
    virtual QString SpokenButtonName(int nTemplateId, int nControlId) const = 0;

protected:
    ~IResourceTables() = default;
};

// A text of the templates and menus in the user's language: the tables mark their texts for
// translation in the context "Talwick" and keep the English source. Empty stays empty.
QString ResourceText(const char* pszText);

// pTables must outlive every window; registering again replaces the tables.
void RegisterResourceTables(const IResourceTables* pTables);
// The registered tables; registering them is the program's first step, so a window made
// without them is a programming error.
const IResourceTables& GetResourceTables();
