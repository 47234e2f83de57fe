#pragma once

#include "IStereoDeviceLocator.h"
#include "StereoCameraList.h"

#include <string>

// Finds virtual cameras in the virtual device registry (the virtual stereo camera is a
// stereo camera) and real V4L2 cameras in sysfs (a stereo camera when its USB ids are on the
// camera list). Never by a device's name.
class CStereoDeviceLocator final : public IStereoDeviceLocator
{
public:
    // Reads the camera list at once; a missing list means no real stereo cameras.
    CStereoDeviceLocator(const std::string& sCameraListPath, std::string sSysfsRoot);

    int FindDevice(const char* pszPath, int nLength, std::unique_ptr<CStereoDevice>* ppDevice,
                   int* pnLayout) override;

private:
    // The camera's layout; false when no camera has that path.
    bool LayoutOf(const std::string& sPath, EStereoLayout* peLayout) const;

    CStereoCameraList m_cameras;
    std::string m_sSysfsRoot;
};
