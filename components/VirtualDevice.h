#pragma once

#include <gst/gst.h>

#include <string>

// The kinds of virtual device.
enum class EVirtualDeviceKind
{
    DocumentCamera,
    Microphone,
    StereoCamera, // side by side, with the stereo stage behind it
};

G_BEGIN_DECLS

// One virtual device as a device monitor lists it; gst_device_create_element gives its source.
#define TALWICK_TYPE_VIRTUAL_DEVICE (talwick_virtual_device_get_type())
G_DECLARE_FINAL_TYPE(TalwickVirtualDevice, talwick_virtual_device, TALWICK, VIRTUAL_DEVICE, GstDevice)

G_END_DECLS

// A new (floating) device: display name sName, class "Video/Source" or "Audio/Source", the
// offered formats as caps and, in its properties, "device.path" = sPath, its identity.
GstDevice* CreateVirtualDevice(EVirtualDeviceKind eKind, const std::string& sPath, const std::string& sName);
