/*
 * Recognises stereo cameras by device path, looks for a stereo stage in an element tree, and
 * builds a stage for a path. The functions share no state: the first asks the control component,
 * the other two handle only GStreamer elements.
 */
#include "StereoStage.h"

#include "StereoCameraComponent.h"
#include "StereoProcessorElement.h"

#include <memory>

bool IsStereoCameraPath(IStereoDeviceLocator& locator, const std::string& sPath)
{
    std::unique_ptr<CStereoDevice> pDevice;
    // A lookup that succeeds but leaves pDevice empty counts as not found, so AttachDevice below
    // gets a real device.
    if (locator.FindDevice(sPath.data(), static_cast<int>(sPath.size()), &pDevice, nullptr) < 0 || !pDevice)
        return false;
    const std::unique_ptr<IStereoCameraControl> pControl = CreateStereoCameraControl();
    if (!pControl || pControl->AttachDevice(pDevice.get()) < 0)
        return false;
    std::int32_t nCapable = 0;
    const std::uint32_t nProperty = STEREO_PROP_CAPABLE;
    return pControl->GetProperty(&kStereoPropertySet, 1, &nCapable, nullptr, &nProperty, 0) >= 0 && nCapable != 0;
}

bool HoldsStereoStage(GstElement* pElement)
{
    if (!pElement)
        return false;
    // Tested before the bin walk, because the walk yields only what lies inside pElement, not
    // pElement itself.
    if (TALWICK_IS_STEREO_PROCESSOR(pElement))
        return true;
    if (!GST_IS_BIN(pElement))
        return false;
    bool bFound = false;
    GstIterator* pChildren = gst_bin_iterate_recurse(GST_BIN(pElement));
    GValue item = G_VALUE_INIT;
    while (!bFound && gst_iterator_next(pChildren, &item) == GST_ITERATOR_OK) {
        bFound = TALWICK_IS_STEREO_PROCESSOR(g_value_get_object(&item));
        // Drops the reference to this child, so that the next step can fill the same value again.
        g_value_reset(&item);
    }
    g_value_unset(&item);
    gst_iterator_free(pChildren);
    return bFound;
}

CGstElementPtr MakeStereoStage(const std::string& sPath, const char* pszName)
{
    CGstElementPtr pStage = MakeElement(kStereoProcessorFactoryName, pszName);
    if (pStage)
        g_object_set(pStage.get(), "device-path", sPath.c_str(), nullptr);
    return pStage;
}
