#pragma once

#include <QString>

class CCaptureEngine;

// The panels' status line: «640 * 480  JPG / ASF» with the selected camera's capture size,
// or string 113 "No Device" when no camera is selected (or there is no engine).
QString CaptureStatusText(const CCaptureEngine* pEngine);
