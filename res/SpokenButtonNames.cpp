#include "SpokenButtonNames.h"

#include "Resource.h"

#include <QCoreApplication>

namespace {

struct SpokenName
{
    int nTemplateId;
    int nControlId;
    const char* pszName;
};

constexpr SpokenName kSpokenNames[] = {
    {IDD_DIALOG3D, 1048, QT_TRANSLATE_NOOP("Talwick", "Record")},
    {IDD_DIALOG3D, 1045, QT_TRANSLATE_NOOP("Talwick", "Camera Settings")},
    {IDD_DIALOG3D, 1042, QT_TRANSLATE_NOOP("Talwick", "Zoom to Actual Size")},
    {IDD_DIALOG2D, 1071, QT_TRANSLATE_NOOP("Talwick", "Contrast")},
    {IDD_DIALOG2D, 1072, QT_TRANSLATE_NOOP("Talwick", "Invert")},
    {IDD_DIALOG2D, 1036, QT_TRANSLATE_NOOP("Talwick", "Zoom to Actual Size")},
    {IDD_DIALOGFULLCONTRAL, 1035, QT_TRANSLATE_NOOP("Talwick", "Contrast")},
};

} // namespace

QString SpokenButtonName(int nTemplateId, int nControlId)
{
    for (const SpokenName& name : kSpokenNames) {
        if (name.nTemplateId == nTemplateId && name.nControlId == nControlId)
            return QCoreApplication::translate("Talwick", name.pszName);
    }
    return {};
}
