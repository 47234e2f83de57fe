/*
 * Picks the way to a camera's settings by its device path: for a "/dev/video" path the V4L2 result
 * is final, even null, without falling back to pSource.
 */
#include "CameraControls.h"

#include "DeviceCatalogue.h"
#include "ElementCameraControls.h"
#include "V4l2CameraControls.h"

std::unique_ptr<ICameraControls> OpenCameraControls(GstDevice* pDevice, GstElement* pSource)
{
    const QString strPath = pDevice ? CDeviceCatalogue::DevicePathOf(pDevice) : QString();
    if (strPath.startsWith(QLatin1String("/dev/video")))
        return CV4l2CameraControls::Open(strPath);
    if (!pSource)
        return nullptr;
    return std::make_unique<CElementCameraControls>(pSource);
}
