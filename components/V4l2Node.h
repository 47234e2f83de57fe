#pragma once

#include <cstdint>
#include <optional>
#include <string>

// What the kernel's device tree (sysfs) tells about a V4L2 video node.
class CV4l2Node
{
public:
    struct CUsbId
    {
        std::uint16_t nVendor = 0;
        std::uint16_t nProduct = 0;
    };

    // Looks the node up by its device path: /dev/videoN, or a link to it such as the stable
    // /dev/v4l/by-id path, followed to the node's name. sSysfsRoot is normally "/sys".
    static CV4l2Node LookUp(const std::string& sDevicePath, const std::string& sSysfsRoot);

    // True when sysfs lists the node as a video4linux device.
    bool IsPresent() const { return m_bPresent; }

    // The vendor and product ids of the USB device the node belongs to; none for a camera
    // that is not on USB.
    const std::optional<CUsbId>& UsbId() const { return m_usbId; }

private:
    bool m_bPresent = false;
    std::optional<CUsbId> m_usbId;
};
