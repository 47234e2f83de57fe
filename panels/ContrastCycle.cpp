#include "ContrastCycle.h"

#include "CaptureEngine.h"

#include <cmath>

bool IsZoomFactor(double dFactor, double dValue)
{
    // The zoom steps land on these values exactly enough; compare with a tolerance all the same.
    return std::fabs(dFactor - dValue) < 0.000001;
}

int StepContrastCycle(CCaptureEngine& engine, int nStep)
{
    const double dFactor = engine.GetZoom();
    switch (nStep) {
    case 0:
        if (dFactor < 1.25)
            engine.SetContrastZoom();
        engine.SetThresholdMode(1);
        return 1;
    case 1:
        engine.SetThresholdInvert(1);
        return 2;
    default:
        if (IsZoomFactor(dFactor, 1.1))
            engine.ResetZoom();
        engine.SetThresholdInvert(0);
        engine.SetThresholdMode(0);
        return 0;
    }
}
