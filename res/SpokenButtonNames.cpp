/*
 * Maps a button, identified by its dialog template and control number together, to a descriptive
 * name. The table holds source texts; the lookup translates the matching one at each call, so the
 * result follows the translators installed at that moment.
 */
#include "SpokenButtonNames.h"

#include "ControlIds.h"
#include "Resource.h"

#include <QCoreApplication>

namespace {

struct SpokenName
{
    int nTemplateId;
    int nControlId;
    const char* pszName;
};

// The full-screen bar's contrast button needs its own row although the 2D panel has one with the
// same text, because a row counts for one template alone.
constexpr SpokenName kSpokenNames[] = {
    {IDD_DIALOG3D, Panel3DControl::Record, QT_TRANSLATE_NOOP("Talwick", "Record")},
    {IDD_DIALOG3D, Panel3DControl::Properties, QT_TRANSLATE_NOOP("Talwick", "Camera Settings")},
    {IDD_DIALOG3D, Panel3DControl::ZoomFull, QT_TRANSLATE_NOOP("Talwick", "Zoom to Actual Size")},
    {IDD_DIALOG2D, Panel2DControl::Contrast, QT_TRANSLATE_NOOP("Talwick", "Contrast")},
    {IDD_DIALOG2D, Panel2DControl::Invert, QT_TRANSLATE_NOOP("Talwick", "Invert")},
    {IDD_DIALOG2D, Panel2DControl::ZoomFull, QT_TRANSLATE_NOOP("Talwick", "Zoom to Actual Size")},
    {IDD_FULLSCREENBAR, FullScreenBarControl::Contrast, QT_TRANSLATE_NOOP("Talwick", "Contrast")},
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
