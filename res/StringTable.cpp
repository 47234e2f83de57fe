#include "StringTable.h"

#include "Resource.h"

namespace {

struct StringEntry
{
    int nId;
    const char* pszText;
};

constexpr StringEntry kStrings[] = {
    {IDS_RECORD, "Record"},
    {IDS_STOP, "Stop"},
    {IDS_MODE, "Mode"},
    {IDS_FULLSCREEN, "Full Screen"},
    {IDS_RESOLUTION, "Resolution Setting"},
    {IDS_DEVICE, "Device"},
    {IDS_FREEZE, "Freeze"},
    {IDS_CAPTURE, "Capture"},
    {IDS_ZOOMIN, "Zoom In"},
    {IDS_ZOOMOUT, "Zoom Out"},
    {IDS_ZOOMFULL, "Full"},
    {IDS_NODEVICE, "No Device"},
    {IDS_3DMODE, "3D Mode"},
    {IDS_EYESWAP, "Left/Right Eye Exchange"},
    {IDS_EXIT, "EXIT"},
};

} // namespace

QString LoadString(int nStringId)
{
    for (const StringEntry& entry : kStrings) {
        if (entry.nId == nStringId)
            return QString::fromUtf8(entry.pszText);
    }
    return {};
}
