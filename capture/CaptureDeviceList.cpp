/*
 * Keeps the names from the latest catalogue walk in two lists that share one index, and holds no
 * device itself: Bind walks the catalogue again and matches by name.
 */
#include "CaptureDeviceList.h"

#include "DeviceCatalogue.h"

// Only the pointer is kept, so the string must outlive the list.
CCaptureDeviceList::CCaptureDeviceList(const char* deviceClass)
    : m_deviceClass(deviceClass)
{
}

int CCaptureDeviceList::Enumerate()
{
    Clear();
    for (const CCaptureDevice& device : CDeviceCatalogue::Enumerate(m_deviceClass))
    {
        m_displayNames.append(device.strDisplayName);
        m_friendlyNames.append(device.strFriendlyName);
    }
    return Count();
}

bool CCaptureDeviceList::GetName(int nIndex, QString& strDisplayName, QString& strFriendlyName) const
{
    if (nIndex < 0 || nIndex >= Count())
        return false;
    strDisplayName = m_displayNames.at(nIndex);
    strFriendlyName = m_friendlyNames.at(nIndex);
    return true;
}

int CCaptureDeviceList::Find(const QString& strDisplayName) const
{
    // Case counts here, while Bind ignores it.
    return static_cast<int>(m_displayNames.indexOf(strDisplayName));
}

CGstObjectPtr<GstDevice> CCaptureDeviceList::Bind(int nIndex) const
{
    if (nIndex < 0 || nIndex >= Count())
        return {};
    const QString& strWanted = m_displayNames.at(nIndex);
    // A fresh walk: a device that went away since the listing is not bound.
    for (CCaptureDevice& device : CDeviceCatalogue::Enumerate(m_deviceClass))
    {
        // The name decides, not the position: once device 0 is unplugged, the former device 2 may
        // come up at 1. Of equal names the first wins.
        if (device.strDisplayName.compare(strWanted, Qt::CaseInsensitive) == 0)
            return std::move(device.pDevice);
    }
    return {};
}

void CCaptureDeviceList::Clear()
{
    m_displayNames.clear();
    m_friendlyNames.clear();
}
