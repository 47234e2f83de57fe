/*
 * Bundles the program's separate resource lookups into one object behind the IResourceTables
 * interface and registers that object. The overrides hold no data and pass their arguments
 * straight to the free functions of the same names.
 */
#include "ProgramResources.h"

#include "DialogTemplates.h"
#include "IconResource.h"
#include "KeyboardShortcuts.h"
#include "MenuTemplates.h"
#include "Resource.h"
#include "ResourceTables.h"
#include "SpokenButtonNames.h"

namespace {

class CProgramResources final : public IResourceTables
{
public:
    const DialogTemplate* FindDialogTemplate(int nTemplateId) const override
    {
        // The leading :: is needed here and in the overrides below: without it the name would find
        // this member function again, and the call would recurse without end.
        return ::FindDialogTemplate(nTemplateId);
    }
    const MenuTemplate* FindMenuTemplate(int nMenuId) const override { return ::FindMenuTemplate(nMenuId); }
    const char* FindIconResource(int nIconId) const override { return ::FindIconResource(nIconId); }
    int GetProgramIconId() const override { return IDR_MAINFRAME; }
    int FindShortcutControl(int nTemplateId, int nKey, Qt::KeyboardModifiers modifiers) const override
    {
        return ::FindShortcutControl(nTemplateId, nKey, modifiers);
    }
    QString ShortcutKeyNames(int nTemplateId, int nControlId) const override
    {
        return ::ShortcutKeyNames(nTemplateId, nControlId);
    }
    QString SpokenButtonName(int nTemplateId, int nControlId) const override
    {
        return ::SpokenButtonName(nTemplateId, nControlId);
    }
};

// Registration passes this object's address, so it has static storage and outlives the registering
// call.
const CProgramResources g_programResources;

}  // namespace

void RegisterProgramResources()
{
    RegisterResourceTables(&g_programResources);
}
