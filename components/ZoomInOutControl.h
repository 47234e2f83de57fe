#pragma once

#include "GstOwners.h"
#include "IZoomInOut.h"

#include <memory>

// IZoomInOut over a "Zoom InOut" element, through its "zoom-factor" property. Holds its own
// reference to the element, so it stays valid after the element left its pipeline.
class CZoomInOutControl final : public IZoomInOut
{
public:
    // The control of pElement, or null when the element offers no zoom factor.
    static std::unique_ptr<IZoomInOut> FromElement(GstElement* pElement);

    [[nodiscard]] bool SetZoomFactor(double dFactor) override;
    double GetZoomFactor() const override;

private:
    explicit CZoomInOutControl(GstElement* pElement);

    CGstElementPtr m_pElement;
};
