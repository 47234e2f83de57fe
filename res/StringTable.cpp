/*
 * Keeps the program's numbered strings as source texts and translates one when it is asked for.
 * Because nothing translated is cached, a translator installed later affects subsequent calls.
 */
#include "StringTable.h"

#include "Resource.h"

#include <QCoreApplication>

namespace {

struct StringEntry
{
    int nId;
    const char* pszText;
};

// The context "Talwick" in these rows must equal the one passed to translate() below, or the
// translation is not found and the source text appears.
constexpr StringEntry kStrings[] = {
    {IDS_RECORD, QT_TRANSLATE_NOOP("Talwick", "Record")},
    {IDS_STOP, QT_TRANSLATE_NOOP("Talwick", "Stop")},
    {IDS_MODE, QT_TRANSLATE_NOOP("Talwick", "Mode")},
    {IDS_FULLSCREEN, QT_TRANSLATE_NOOP("Talwick", "Full Screen")},
    {IDS_RESOLUTION, QT_TRANSLATE_NOOP("Talwick", "Resolution Setting")},
    {IDS_DEVICE, QT_TRANSLATE_NOOP("Talwick", "Device")},
    {IDS_FREEZE, QT_TRANSLATE_NOOP("Talwick", "Freeze")},
    {IDS_CAPTURE, QT_TRANSLATE_NOOP("Talwick", "Capture")},
    {IDS_ZOOMIN, QT_TRANSLATE_NOOP("Talwick", "Zoom In")},
    {IDS_ZOOMOUT, QT_TRANSLATE_NOOP("Talwick", "Zoom Out")},
    {IDS_ZOOMFULL, QT_TRANSLATE_NOOP("Talwick", "Full")},
    {IDS_NODEVICE, QT_TRANSLATE_NOOP("Talwick", "No Device")},
    {IDS_3DMODE, QT_TRANSLATE_NOOP("Talwick", "3D Mode")},
    {IDS_EYESWAP, QT_TRANSLATE_NOOP("Talwick", "Left/Right Eye Exchange")},
    {IDS_READALOUD, QT_TRANSLATE_NOOP("Talwick", "Read Aloud")},
    {IDS_EXIT, QT_TRANSLATE_NOOP("Talwick", "EXIT")},
};

} // namespace

// Scans the rows in order, so the first of two equal numbers would win: 113 gives "No Device" or
// its translation, while 101, which has no row, gives an empty string.
QString LoadString(int nStringId)
{
    for (const StringEntry& entry : kStrings) {
        if (entry.nId == nStringId)
            return QCoreApplication::translate("Talwick", entry.pszText);
    }
    return {};
}
