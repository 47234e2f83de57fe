/*
 * Factory functions that give callers the stereo interfaces without the concrete classes behind
 * them; each call makes a new object that the caller owns.
 */
#include "StereoCameraComponent.h"

#include "AppUtility.h"
#include "StereoCameraControl.h"
#include "StereoDeviceLocator.h"

namespace
{
constexpr const char* kSysfsRoot = "/sys";
}

std::unique_ptr<IStereoDeviceLocator> CreateStereoDeviceLocator()
{
    // Supplies the installed camera list and the system's sysfs; the other overload takes any
    // paths.
    return CreateStereoDeviceLocator(CAppUtility().GetAppFolder() + "/" + CStereoCameraList::kFileName, kSysfsRoot);
}

std::unique_ptr<IStereoDeviceLocator> CreateStereoDeviceLocator(const std::string& sCameraListPath,
                                                                const std::string& sSysfsRoot)
{
    return std::make_unique<CStereoDeviceLocator>(sCameraListPath, sSysfsRoot);
}

std::unique_ptr<IStereoCameraControl> CreateStereoCameraControl()
{
    return std::make_unique<CStereoCameraControl>();
}
