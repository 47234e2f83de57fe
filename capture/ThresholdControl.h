#pragma once

#include "GstOwners.h"
#include "ThresholdControlContract.h"

#include <gst/gst.h>

#include <memory>

// The threshold filter's control interface: five setters. SetMode refuses a mode outside
// 0..2 with false and keeps the mode as it was. A change takes effect with the next frame.
class IThresholdControl
{
public:
    virtual ~IThresholdControl() = default;

    virtual void SetReserved(int nValue) = 0;
    [[nodiscard]] virtual bool SetMode(int nMode) = 0;
    virtual void SetInsetOffset(int nX, int nY) = 0;
    virtual void SetInsetEnabled(int nEnable) = 0;
    virtual void SetInvert(int nInvert) = 0;
};

// IThresholdControl over the threshold element's action signals, whose result codes it turns
// into plain results. Holds its own reference to the element.
class CThresholdControl final : public IThresholdControl
{
public:
    // The control of an element that offers the five calls; empty for a null element or one
    // that does not offer them.
    static std::unique_ptr<IThresholdControl> FromElement(GstElement* pElement);

    void SetReserved(int nValue) override;
    [[nodiscard]] bool SetMode(int nMode) override;
    void SetInsetOffset(int nX, int nY) override;
    void SetInsetEnabled(int nEnable) override;
    void SetInvert(int nInvert) override;

private:
    explicit CThresholdControl(GstElement* pElement);

    template <typename... Arguments>
    int Call(const char* signal, Arguments... arguments);

    CGstElementPtr m_pElement;
};
