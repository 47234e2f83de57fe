#pragma once

#include "VirtualDeviceNames.h"

#include <string>

// Registers the virtual devices: the device provider, the virtual cameras' elements, and the
// "Document camera (virtual)" and "Microphone (virtual)" plugged in. Device monitors created
// afterwards list them after the real devices. Call after gst_init; later calls return the
// first call's result. The stereo camera is not plugged in here (see below).
bool RegisterVirtualDevices();

// RegisterVirtualDevices, and the "Stereo camera (virtual)" plugged in as well, after the
// document camera. Later calls return the first call's result. For --demo.
bool RegisterAllVirtualDevices();

// RegisterAllVirtualDevices when the environment variable TALWICK_VIRTUAL_DEVICES is "1";
// otherwise registers nothing and returns false.
bool RegisterVirtualDevicesIfRequested();

// Hot-plugging of virtual cameras, for tests and demonstrations. Every change reaches
// running device monitors as device-added / device-removed, as with real cameras.
class CVirtualDevices
{
public:
    // Plugs a document camera in under the identity sPath (e.g. "virtual:document-camera-2"). A failed
    // camera of that identity is plugged in again. False when a working one is already there.
    static bool AddCamera(const std::string& sPath, const std::string& sName = kDocumentCameraName);

    // Unplugs the camera: it leaves the device lists, and a running source of it fails as on
    // a real unplug. False when no camera has that identity.
    static bool RemoveCamera(const std::string& sPath);

    // Breaks the camera while it stays listed: a running source of it posts the error of an
    // unplugged camera (GST_RESOURCE_ERROR_READ) and stops; new sources cannot open it until
    // AddCamera plugs it in again. False when no camera has that identity.
    static bool FailCamera(const std::string& sPath);

    // The same for virtual side-by-side stereo cameras (e.g. "virtual:stereo-camera-2"). A
    // stereo camera's source carries the stereo stage, whose settings the stereo camera
    // control component holds by the camera's identity.
    static bool AddStereoCamera(const std::string& sPath, const std::string& sName = kStereoCameraName);
    static bool RemoveStereoCamera(const std::string& sPath);
    static bool FailStereoCamera(const std::string& sPath);
};
