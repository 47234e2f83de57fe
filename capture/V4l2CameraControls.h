#pragma once

#include "CameraControls.h"

#include <QString>

// The user controls of a V4L2 device (VIDIOC_QUERYCTRL / G_CTRL / S_CTRL), read and written
// through a descriptor of its own next to the streaming one, as V4L2 allows.
class CV4l2CameraControls final : public ICameraControls
{
public:
    // Null when the device cannot be opened.
    static std::unique_ptr<CV4l2CameraControls> Open(const QString& strDevicePath);
    ~CV4l2CameraControls() override;

    std::vector<CCameraControl> List() override;
    bool Set(std::uint32_t nId, int nValue) override;

private:
    explicit CV4l2CameraControls(int nDescriptor) : m_nDescriptor(nDescriptor) {}

    int m_nDescriptor;
};
