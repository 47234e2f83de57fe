#pragma once

#include "IStereoCameraControl.h"
#include "IStereoDeviceLocator.h"

#include <memory>
#include <string>

// The stereo camera control component: its two objects, made where a COM server's classes
// would be created. Each call gives a new object owned by the caller.

// The locator knows the virtual stereo camera and the real cameras listed in
// CStereoCameraList::kFileName beside the program.
std::unique_ptr<IStereoDeviceLocator> CreateStereoDeviceLocator();

// A locator over another camera list and device tree root (normally "/sys"); for tests.
std::unique_ptr<IStereoDeviceLocator> CreateStereoDeviceLocator(const std::string& sCameraListPath,
                                                                const std::string& sSysfsRoot);

std::unique_ptr<IStereoCameraControl> CreateStereoCameraControl();
