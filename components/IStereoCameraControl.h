#pragma once

#include "StereoCameraProperties.h"
#include "StereoDevice.h"

#include <cstdint>

// Reads and writes the stereo properties (StereoCameraProperties.h) of one camera. The
// values belong to the camera, not to this object: they stay while the program runs, and
// any control attached to the same camera sees them. A change reaches the camera's running
// picture on its next frame.
class IStereoCameraControl
{
public:
    virtual ~IStereoCameraControl() = default;

    // Reads property *pPropertyId of set *pSet into *pValue; nValueCount is the number of
    // values asked for, always 1. *pFlags, when pFlags is not null, receives the property's
    // access (kStereoPropertyReadable | kStereoPropertyWritable). nReserved is 0.
    // Every camera answers STEREO_PROP_CAPABLE; the other properties only a stereo camera
    // (else kStereoPropertyIdUnsupported).
    virtual int GetProperty(const CStereoPropertySetId* pSet, std::uint32_t nValueCount, std::int32_t* pValue,
                            std::int32_t* pFlags, const std::uint32_t* pPropertyId, std::uint32_t nReserved) = 0;

    // Writes nValue to property nPropertyId of set *pSet; nValueCount is 1, nFlags and the
    // reserved values 0. ENABLE and SWAP_EYES keep 1 for any non-zero value; COLOUR takes
    // 0-4 and the offsets -kMaxStereoOffset to kMaxStereoOffset (else kStereoInvalidArgument,
    // value unchanged); MODE takes any value. CAPABLE is read only (kStereoReadOnly).
    virtual int SetProperty(const CStereoPropertySetId* pSet, std::uint32_t nValueCount, std::int32_t nValue,
                            std::int32_t nFlags, std::uint32_t nPropertyId, std::uint32_t nReserved1,
                            std::uint32_t nReserved2) = 0;

    // All later property calls act on that camera (from FindDevice; the caller may delete it
    // afterwards). Before the first attach they fail with kStereoNotAttached.
    virtual int AttachDevice(const CStereoDevice* pDevice) = 0;
};
