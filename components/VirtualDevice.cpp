#include "VirtualDevice.h"

#include "DocumentCameraSrc.h"
#include "StereoCameraBin.h"
#include "VirtualDeviceNames.h"
#include "VirtualMicrophone.h"

#include "GstOwners.h"

struct _TalwickVirtualDevice
{
    GstDevice m_parent;

    EVirtualDeviceKind m_eKind;
    gchar* m_pszPath;
};

G_DEFINE_TYPE(TalwickVirtualDevice, talwick_virtual_device, GST_TYPE_DEVICE);

static GstElement* talwick_virtual_device_create_element(GstDevice* device, const gchar* name)
{
    auto* self = TALWICK_VIRTUAL_DEVICE(device);
    switch (self->m_eKind) {
    case EVirtualDeviceKind::DocumentCamera: {
        GstElement* pSource = gst_element_factory_make(kDocumentCameraSrcFactoryName, name);
        if (pSource != nullptr)
            g_object_set(pSource, "device-path", self->m_pszPath, nullptr);
        return pSource;
    }
    case EVirtualDeviceKind::StereoCamera: {
        GstElement* pCamera = gst_element_factory_make(kStereoCameraFactoryName, name);
        if (pCamera != nullptr)
            g_object_set(pCamera, "device-path", self->m_pszPath, nullptr);
        return pCamera;
    }
    case EVirtualDeviceKind::Microphone:
        return CreateVirtualMicrophone(name);
    }
    return nullptr;
}

static void talwick_virtual_device_finalize(GObject* object)
{
    g_free(TALWICK_VIRTUAL_DEVICE(object)->m_pszPath);
    G_OBJECT_CLASS(talwick_virtual_device_parent_class)->finalize(object);
}

static void talwick_virtual_device_class_init(TalwickVirtualDeviceClass* klass)
{
    G_OBJECT_CLASS(klass)->finalize = talwick_virtual_device_finalize;
    GST_DEVICE_CLASS(klass)->create_element = talwick_virtual_device_create_element;
}

static void talwick_virtual_device_init(TalwickVirtualDevice* self)
{
    self->m_eKind = EVirtualDeviceKind::DocumentCamera;
    self->m_pszPath = nullptr;
}

GstDevice* CreateVirtualDevice(EVirtualDeviceKind eKind, const std::string& sPath, const std::string& sName)
{
    // A stereo camera offers the formats of its stereo stage's output, one eye's size.
    CGstCapsPtr pCaps;
    const char* pszKind = nullptr;
    switch (eKind) {
    case EVirtualDeviceKind::DocumentCamera:
        pCaps.reset(DocumentCameraCaps());
        pszKind = "document-camera";
        break;
    case EVirtualDeviceKind::StereoCamera:
        pCaps.reset(StereoCameraCaps());
        pszKind = "stereo-camera";
        break;
    case EVirtualDeviceKind::Microphone:
        pCaps.reset(VirtualMicrophoneCaps());
        pszKind = "microphone";
        break;
    }
    const bool bCamera = eKind != EVirtualDeviceKind::Microphone;
    GstStructure* pProperties = gst_structure_new(
        "talwick-virtual-device", kDevicePathProperty, G_TYPE_STRING, sPath.c_str(), "device.api", G_TYPE_STRING,
        "virtual", "device.kind", G_TYPE_STRING, pszKind, nullptr);

    auto* pDevice = static_cast<TalwickVirtualDevice*>(
        g_object_new(TALWICK_TYPE_VIRTUAL_DEVICE, "display-name", sName.c_str(), "caps", pCaps.get(), "device-class",
                     bCamera ? "Video/Source" : "Audio/Source", "properties", pProperties, nullptr));
    gst_structure_free(pProperties);
    pDevice->m_eKind = eKind;
    pDevice->m_pszPath = g_strdup(sPath.c_str());
    return GST_DEVICE(pDevice);
}
