#pragma once

#include "StereoDevice.h"

#include <memory>

// Finds a camera by its device path, for IStereoCameraControl::AttachDevice.
class IStereoDeviceLocator
{
public:
    virtual ~IStereoDeviceLocator() = default;

    // pszPath: the camera's device path (the display name of the capture device catalogue),
    // nLength characters long (UTF-8 bytes; no terminating zero needed). On success
    // *ppDevice holds the camera and, when pnLayout is not null, *pnLayout its EStereoLayout
    // as an int. Fails with kStereoDeviceNotFound for a path that is no camera here (then
    // *ppDevice is empty), kStereoInvalidPointer / kStereoInvalidArgument for bad arguments.
    virtual int FindDevice(const char* pszPath, int nLength, std::unique_ptr<CStereoDevice>* ppDevice,
                           int* pnLayout) = 0;
};
