#pragma once

#include "StereoCameraProperties.h"

#include <string>
#include <utility>

// A camera the device locator found: the device object that IStereoCameraControl attaches
// to. Its holder deletes it; the control keeps what it needs.
class CStereoDevice
{
public:
    CStereoDevice(std::string sPath, EStereoLayout eLayout) : m_sPath(std::move(sPath)), m_eLayout(eLayout) {}

    const std::string& GetPath() const { return m_sPath; }
    // EStereoLayout::None for a camera that is no stereo camera.
    EStereoLayout GetLayout() const { return m_eLayout; }

private:
    std::string m_sPath;
    EStereoLayout m_eLayout;
};
