#pragma once

#include "GLibOwners.h"

#include <QString>
#include <QStringList>

// The capture devices of one class (cameras, or microphones) as the catalogue listed them
// last: the names the menus show, and each device found again when it is chosen.
class CCaptureDeviceList
{
public:
    explicit CCaptureDeviceList(const char* deviceClass);

    // Lists the devices afresh; returns their count.
    int Enumerate();
    int Count() const { return static_cast<int>(m_displayNames.size()); }
    // The names of device nIndex; false (names untouched) for an index outside the list.
    bool GetName(int nIndex, QString& strDisplayName, QString& strFriendlyName) const;
    // Index of the first device with exactly this display name, or -1.
    int Find(const QString& strDisplayName) const;
    // Device nIndex of the latest listing, looked for afresh: null when it went away since.
    CGstObjectPtr<GstDevice> Bind(int nIndex) const;
    void Clear();

private:
    const char* m_deviceClass;
    QStringList m_displayNames;
    QStringList m_friendlyNames;
};
