#pragma once

class CCaptureEngine;

// True when the zoom factor equals dValue: their difference is below 0.000001.
bool IsZoomFactor(double dFactor, double dValue);

// One press of a contrast button: from step nStep (0 colour, 1 black-and-white, 2 inverted
// black-and-white) the threshold filter moves on to the next step; returns that step.
// Black-and-white starts at the factor 1.1 when the picture is not magnified, and leaving it
// undoes that.
int StepContrastCycle(CCaptureEngine& engine, int nStep);
