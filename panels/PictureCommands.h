#pragma once

class CPictureModel;

// The picture's commands that the 2D and 3D panels, the full-screen bar, the keys and the
// wheel share: each changes the picture model and tells what the picture shows now.
enum class EPictureCommand
{
    ZoomIn,
    ZoomOut,
    ZoomReset,
    Contrast,
    Invert,
};

// Runs command on picture and tells the result, shown over the picture for a moment and
// spoken by screen readers. A zoom at either end of its range changes nothing and tells
// nothing. False when nothing changed.
bool RunPictureCommand(CPictureModel& picture, EPictureCommand command);
