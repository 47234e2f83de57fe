/*
 * Turns a device path into a CStereoDevice that carries the camera's layout. The virtual device
 * registry is asked first, and sysfs is consulted just for paths the registry does not know. The
 * camera list is loaded once, in the constructor, so later edits to the file need a new locator.
 */
#include "StereoDeviceLocator.h"

#include "V4l2Node.h"
#include "VirtualDeviceRegistry.h"

#include <glib.h>

CStereoDeviceLocator::CStereoDeviceLocator(const std::string& sCameraListPath, std::string sSysfsRoot)
    : m_sSysfsRoot(std::move(sSysfsRoot))
{
    if (!m_cameras.Load(sCameraListPath))
        return;
    // The list is the user's to edit: say which lines do not count.
    for (const int nLine : m_cameras.BadLines())
        g_warning("%s:%d: not a camera entry (vendor:product left-right|right-left); ignored",
                  sCameraListPath.c_str(), nLine);
}

int CStereoDeviceLocator::FindDevice(const char* pszPath, int nLength, std::unique_ptr<CStereoDevice>* ppDevice,
                                     int* pnLayout)
{
    if (pszPath == nullptr || ppDevice == nullptr)
        return kStereoInvalidPointer;
    // Emptied first, so that the failures below leave the caller with no device from an earlier
    // call.
    ppDevice->reset();
    if (nLength < 0)
        return kStereoInvalidArgument;
    // Takes exactly nLength characters, so the path needs no terminating zero.
    const std::string sPath(pszPath, static_cast<size_t>(nLength));
    EStereoLayout eLayout = EStereoLayout::None;
    // A camera that is not stereo still counts as found, with layout None; failure means that no
    // camera has this path.
    if (!LayoutOf(sPath, &eLayout))
        return kStereoDeviceNotFound;
    *ppDevice = std::make_unique<CStereoDevice>(sPath, eLayout);
    if (pnLayout != nullptr)
        *pnLayout = static_cast<int>(eLayout);
    return kStereoOk;
}

bool CStereoDeviceLocator::LayoutOf(const std::string& sPath, EStereoLayout* peLayout) const
{
    const std::optional<EVirtualDeviceKind> eKind = CVirtualDeviceRegistry::Instance().KindOf(sPath);
    if (eKind.has_value()) {
        switch (*eKind) {
        case EVirtualDeviceKind::StereoCamera:
            *peLayout = EStereoLayout::LeftRight;
            return true;
        case EVirtualDeviceKind::DocumentCamera:
            *peLayout = EStereoLayout::None;
            return true;
        // The path belongs to a known device that is no camera, so the search ends here without
        // trying sysfs.
        case EVirtualDeviceKind::Microphone:
            return false;
        }
        return false;
    }
    const CV4l2Node node = CV4l2Node::LookUp(sPath, m_sSysfsRoot);
    if (!node.IsPresent())
        return false;
    // A camera without USB ids cannot be on the list and is treated as an ordinary camera.
    const std::optional<CV4l2Node::CUsbId>& usbId = node.UsbId();
    *peLayout = usbId.has_value() ? m_cameras.Find(usbId->nVendor, usbId->nProduct) : EStereoLayout::None;
    return true;
}
