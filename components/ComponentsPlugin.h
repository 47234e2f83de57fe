#pragma once

// Registers the program's own always-present elements (the "Zoom InOut" stage and the stereo
// camera stage, kStereoProcessorFactoryName) as a static plug-in. Call after gst_init; later
// calls return the first call's result.
bool RegisterComponents();
