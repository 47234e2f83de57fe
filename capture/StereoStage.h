#pragma once

#include "GLibOwners.h"
#include "IStereoDeviceLocator.h"

#include <string>

// The stereo stage behind a real side-by-side stereo camera: the camera sends both eyes in
// one frame, and the stage (talwickstereoprocessor) makes its 3D picture, one eye wide. A
// virtual stereo camera brings its own stage.

// True when the stereo camera control component reports the camera at that device path a
// stereo camera. Asking attaches the component to it, which sets the camera up (the side its
// left eye lies on) for every stage of it.
bool IsStereoCameraPath(IStereoDeviceLocator& locator, const std::string& sPath);

// True when pElement is a stereo stage or a bin holding one at any depth.
bool HoldsStereoStage(GstElement* pElement);

// A new stage named pszName for the camera at that device path; while it runs it is kept at
// the values the component holds for that camera. Null when the element is missing.
CGstElementPtr MakeStereoStage(const std::string& sPath, const char* pszName);
