#include "SpokenButtonNames.h"

#include "Resource.h"

namespace {

struct SpokenName
{
    int nTemplateId;
    int nControlId;
    const char* pszName;
};

constexpr SpokenName kSpokenNames[] = {
    {IDD_DIALOG3D, 1048, "Record"},
    {IDD_DIALOG3D, 1045, "Camera Settings"},
    {IDD_DIALOG3D, 1042, "Zoom to Actual Size"},
    {IDD_DIALOG2D, 1071, "Contrast"},
    {IDD_DIALOG2D, 1072, "Invert"},
    {IDD_DIALOG2D, 1036, "Zoom to Actual Size"},
    {IDD_DIALOGFULLCONTRAL, 1035, "Contrast"},
};

} // namespace

QString SpokenButtonName(int nTemplateId, int nControlId)
{
    for (const SpokenName& name : kSpokenNames) {
        if (name.nTemplateId == nTemplateId && name.nControlId == nControlId)
            return QString::fromLatin1(name.pszName);
    }
    return {};
}
