#pragma once

class CCaptureEngine;
class QWidget;

// The "Camera Settings" button of the panels: the selected camera's controls dialog over
// pOwner. A camera without controls (or no camera) is reported to the user instead.
void ShowCameraSettings(CCaptureEngine& engine, QWidget* pOwner);
