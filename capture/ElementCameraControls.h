#pragma once

#include "CameraControls.h"
#include "GstOwners.h"

// The settings of a camera source that is not a V4L2 device: the readable and writable
// properties its own element class defines (integers, switches, choices, fractional values
// shown in hundredths). Changes reach the element at once.
class CElementCameraControls final : public ICameraControls
{
public:
    explicit CElementCameraControls(GstElement* pSource);

    std::vector<CCameraControl> List() override;
    bool Set(std::uint32_t nId, int nValue) override;

private:
    CGstElementPtr m_pSource;
    std::vector<GParamSpec*> m_properties;    // owned by the element's class
};
