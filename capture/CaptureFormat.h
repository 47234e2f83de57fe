#pragma once

#include "GLibOwners.h"

#include <cstdint>
#include <vector>

// Width, height and frame time of a camera format. The frame time is the average time per
// frame in 100 ns units, carried in 32 bits.
struct CCaptureFormat
{
    int nWidth = 0;
    int nHeight = 0;
    std::int32_t nFrameTime = 0;
    bool bCompressed = false;   // the camera sends JPEG frames that the chain decodes

    bool operator==(const CCaptureFormat&) const = default;
    // Same size and frame rate, whatever the encoding; rates are compared loosely, as 333333
    // and 333334 are both 30 frames per second.
    bool IsSameSizeAndRate(const CCaptureFormat& other) const;
};

// Translation between camera caps and capture formats. Only formats the preview chain can
// turn into BGR are considered: raw video and JPEG.
class CCaptureFormats
{
public:
    // 100 ns units per frame at numerator / denominator frames per second; 0 for a
    // variable rate.
    static std::int32_t FrameTimeOf(int numerator, int denominator);

    // The format that fixed caps describe; false when they describe none.
    static bool Read(const GstCaps* caps, CCaptureFormat& format);

    // Caps that make the camera deliver width x height at the offered rate nearest to the
    // frame time (30 fps when the frame time is not positive), raw video preferred over
    // JPEG at an equal rate. Null when the camera does not offer that size.
    static CGstCapsPtr Choose(const GstCaps* deviceCaps, int width, int height, std::int32_t frameTime);

    // The camera's format before anything is chosen: the largest size up to 1920 x 1080
    // that runs at 25 fps or more, else the largest there is.
    static CGstCapsPtr Default(const GstCaps* deviceCaps);

    // Every size and rate the camera offers, sorted by size and rate, each once. Ranges
    // are offered at the usual sizes and rates that fall within them.
    static std::vector<CCaptureFormat> Offered(const GstCaps* deviceCaps);

private:
    static bool IsUsable(const GstStructure* structure);
    static CGstCapsPtr CapsOf(const GstStructure* fixedStructure);
};
