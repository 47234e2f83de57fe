#pragma once

#include <gst/gst.h>

G_BEGIN_DECLS

// Lists the plugged-in virtual devices (classes "Video/Source" and "Audio/Source") to device
// monitors, after the system's own providers, and reports their hot-plugging on its bus.
#define TALWICK_TYPE_VIRTUAL_DEVICE_PROVIDER (talwick_virtual_device_provider_get_type())
G_DECLARE_FINAL_TYPE(TalwickVirtualDeviceProvider, talwick_virtual_device_provider, TALWICK, VIRTUAL_DEVICE_PROVIDER,
                     GstDeviceProvider)

GST_DEVICE_PROVIDER_REGISTER_DECLARE(talwick_virtual_device_provider);

G_END_DECLS

inline constexpr const char* kVirtualDeviceProviderName = "talwickvirtualdeviceprovider";
