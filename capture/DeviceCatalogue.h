#pragma once

#include "GLibOwners.h"

#include <QString>

#include <vector>

// One capture device as the catalogue lists it.
struct CCaptureDevice
{
    QString strDisplayName;     // stable identity: by-id device path or the device's own id
    QString strFriendlyName;    // the label shown to users
    CGstObjectPtr<GstDevice> pDevice;
};

// Lists the capture devices of one class through a fresh GstDeviceMonitor, so that devices
// and providers that appeared since the last call are seen.
class CDeviceCatalogue
{
public:
    static constexpr const char* VideoClass = "Video/Source";
    static constexpr const char* AudioClass = "Audio/Source";

    // The devices of the class in the monitor's order; sinks and monitors of outputs are
    // left out, they are not capture devices.
    static std::vector<CCaptureDevice> Enumerate(const char* deviceClass);

    // The stable identity of a device: for a V4L2 camera its /dev/v4l/by-id path when one
    // points at it (the /dev/videoN number changes between plug-ins), else the device path;
    // for other devices the unique id their provider gives them.
    static QString DisplayNameOf(GstDevice* device);

    // The path a device's provider gives it: the /dev/videoN node of a V4L2 camera, the own
    // path of a virtual one; empty when it has none.
    static QString DevicePathOf(GstDevice* device);

    // The /dev/v4l/by-id link in byIdFolder that resolves to devicePath; devicePath itself
    // when none does.
    static QString StableDevicePath(const QString& devicePath, const QString& byIdFolder);

private:
    static bool IsOutputMonitor(GstDevice* device);
};
