#pragma once

// Names of the virtual devices as a device monitor shows them. A device's identity is the
// string property kDevicePathProperty of its properties (gst_device_get_properties); its
// friendly name is its display name (gst_device_get_display_name).
inline constexpr const char* kDevicePathProperty = "device.path";

inline constexpr const char* kDocumentCameraPath = "virtual:document-camera-1";
inline constexpr const char* kDocumentCameraName = "Document camera (virtual)";
inline constexpr const char* kStereoCameraPath = "virtual:stereo-camera-1";
inline constexpr const char* kStereoCameraName = "Stereo camera (virtual)";
inline constexpr const char* kMicrophonePath = "virtual:microphone-1";
inline constexpr const char* kMicrophoneName = "Microphone (virtual)";

// Set to "1" to have RegisterVirtualDevicesIfRequested register the virtual devices.
inline constexpr const char* kVirtualDevicesVariable = "TALWICK_VIRTUAL_DEVICES";
