#pragma once

class CCaptureEngine;
class QWidget;

// The camera's own dialogs, opened over pOwner; both return at once and close themselves.

// The "Camera Settings" button and key: the selected camera's controls, every change kept
// for that camera. A camera without controls (or no camera) is reported to the user instead.
void ShowCameraSettings(CCaptureEngine& engine, QWidget* pOwner);
// The "Resolution Setting" button: the formats the selected camera offers, the current one
// selected. A new format accepted there restarts the picture at it, while that camera is
// still in use; every failure, at once or after the dialog, is told the user.
void ChooseCameraFormat(CCaptureEngine& engine, QWidget* pOwner);
