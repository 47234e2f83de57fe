#pragma once

#include "GstOwners.h"
#include "ThresholdControlContract.h"

#include <gst/gst.h>

#include <memory>

// The threshold filter's control interface: five setters, each returning the filter's result
// code: ThresholdResultOk, or ThresholdResultModeRefused from SetMode outside 0..2, which
// leaves the mode as it was. A change takes effect with the next frame.
class IThresholdControl
{
public:
    virtual ~IThresholdControl() = default;

    virtual int SetReserved(int nValue) = 0;
    virtual int SetMode(int nMode) = 0;
    virtual int SetInsetOffset(int nX, int nY) = 0;
    virtual int SetInsetEnabled(int nEnable) = 0;
    virtual int SetInvert(int nInvert) = 0;
};

// IThresholdControl over the threshold element's action signals. Holds its own reference to
// the element.
class CThresholdControl final : public IThresholdControl
{
public:
    // The control of an element that offers the five calls; empty for a null element or one
    // that does not offer them.
    static std::unique_ptr<IThresholdControl> FromElement(GstElement* pElement);

    int SetReserved(int nValue) override;
    int SetMode(int nMode) override;
    int SetInsetOffset(int nX, int nY) override;
    int SetInsetEnabled(int nEnable) override;
    int SetInvert(int nInvert) override;

private:
    explicit CThresholdControl(GstElement* pElement);

    template <typename... Arguments>
    int Call(const char* signal, Arguments... arguments);

    CGstElementPtr m_pElement;
};
