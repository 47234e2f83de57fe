#include "VirtualDevices.h"

#include "DocumentCameraSrc.h"
#include "StereoCameraBin.h"
#include "StereoCameraSrc.h"
#include "VirtualDeviceProvider.h"
#include "VirtualDeviceRegistry.h"

#include <gst/gst.h>

#include <cstdlib>
#include <cstring>

static gboolean plugin_init(GstPlugin* plugin)
{
    return GST_ELEMENT_REGISTER(talwick_document_camera_src, plugin) &&
           GST_ELEMENT_REGISTER(talwick_stereo_camera_src, plugin) &&
           GST_ELEMENT_REGISTER(talwick_stereo_camera_bin, plugin) &&
           GST_DEVICE_PROVIDER_REGISTER(talwick_virtual_device_provider, plugin);
}

bool RegisterVirtualDevices()
{
    static const bool bRegistered = [] {
        if (!gst_plugin_register_static(GST_VERSION_MAJOR, GST_VERSION_MINOR, "talwickvirtualdevices",
                                        "Virtual devices for demonstrations and tests", plugin_init, "1.0",
                                        "Proprietary", "Talwick", "Talwick", "Talwick"))
            return false;
        CVirtualDeviceRegistry& registry = CVirtualDeviceRegistry::Instance();
        registry.Plug(kDocumentCameraPath, kDocumentCameraName, EVirtualDeviceKind::DocumentCamera);
        registry.Plug(kMicrophonePath, kMicrophoneName, EVirtualDeviceKind::Microphone);
        return true;
    }();
    return bRegistered;
}

bool RegisterAllVirtualDevices()
{
    static const bool bRegistered = [] {
        if (!RegisterVirtualDevices())
            return false;
        CVirtualDeviceRegistry::Instance().Plug(kStereoCameraPath, kStereoCameraName, EVirtualDeviceKind::StereoCamera);
        return true;
    }();
    return bRegistered;
}

bool RegisterVirtualDevicesIfRequested()
{
    const char* pszValue = std::getenv(kVirtualDevicesVariable);
    if (pszValue == nullptr || std::strcmp(pszValue, "1") != 0)
        return false;
    return RegisterAllVirtualDevices();
}

bool CVirtualDevices::AddCamera(const std::string& sPath, const std::string& sName)
{
    return CVirtualDeviceRegistry::Instance().Plug(sPath, sName, EVirtualDeviceKind::DocumentCamera);
}

bool CVirtualDevices::RemoveCamera(const std::string& sPath)
{
    return CVirtualDeviceRegistry::Instance().Unplug(sPath, EVirtualDeviceKind::DocumentCamera);
}

bool CVirtualDevices::FailCamera(const std::string& sPath)
{
    return CVirtualDeviceRegistry::Instance().Fail(sPath, EVirtualDeviceKind::DocumentCamera);
}

bool CVirtualDevices::AddStereoCamera(const std::string& sPath, const std::string& sName)
{
    return CVirtualDeviceRegistry::Instance().Plug(sPath, sName, EVirtualDeviceKind::StereoCamera);
}

bool CVirtualDevices::RemoveStereoCamera(const std::string& sPath)
{
    return CVirtualDeviceRegistry::Instance().Unplug(sPath, EVirtualDeviceKind::StereoCamera);
}

bool CVirtualDevices::FailStereoCamera(const std::string& sPath)
{
    return CVirtualDeviceRegistry::Instance().Fail(sPath, EVirtualDeviceKind::StereoCamera);
}
