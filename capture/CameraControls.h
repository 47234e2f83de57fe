#pragma once

#include <gst/gst.h>

#include <QString>

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

// One adjustable setting of a camera (brightness, focus, auto focus …).
struct CCameraControl
{
    enum class EKind
    {
        Integer,    // a value between minimum and maximum in steps
        Boolean,    // on or off
        Menu,       // one of the named entries
        Button,     // an action without a value
    };

    std::uint32_t nId = 0;
    QString strName;
    EKind kind = EKind::Integer;
    int nMinimum = 0;
    int nMaximum = 0;
    int nStep = 1;
    int nDefault = 0;
    int nValue = 0;
    bool bEnabled = true;     // false while another setting rules it (focus under auto focus)
    std::vector<std::pair<int, QString>> menu;    // value and name of each menu entry
};

// The settings a camera offers and their change, live while the camera streams.
class ICameraControls
{
public:
    virtual ~ICameraControls() = default;

    // Every setting with its current value.
    virtual std::vector<CCameraControl> List() = 0;

    // Changes one setting; false when the camera refused it.
    virtual bool Set(std::uint32_t nId, int nValue) = 0;
};

// The controls of a camera: the V4L2 controls of a V4L2 device (whichever element streams
// it), else the own settings of its source element. Null when there are none to reach.
std::unique_ptr<ICameraControls> OpenCameraControls(GstDevice* pDevice, GstElement* pSource);
