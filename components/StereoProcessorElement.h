#pragma once

#include <gst/video/gstvideofilter.h>

G_BEGIN_DECLS

// The stereo stage that sits right behind a side-by-side stereo camera and gives the camera's
// 3D output (CStereoProcessor): BGR in, BGR out of half the input width and the same height.
// Properties, read once per frame so that a change takes effect on the next frame:
// "enable" (boolean), "swap-eyes" (boolean), "colour" (0-4, EStereoColour), "mode" (int,
// 2 polarised, 3 anaglyph), "offset-x", "offset-y" (pixels). With "device-path" set, the stage
// hands itself to CStereoCameraStore while it runs, which keeps those properties at the values
// the stereo camera control component holds for that camera.
#define TALWICK_TYPE_STEREO_PROCESSOR (talwick_stereo_processor_get_type())
G_DECLARE_FINAL_TYPE(TalwickStereoProcessor, talwick_stereo_processor, TALWICK, STEREO_PROCESSOR, GstVideoFilter)

GST_ELEMENT_REGISTER_DECLARE(talwick_stereo_processor);

G_END_DECLS

// Element factory name of the stage, for gst_element_factory_make.
inline constexpr const char* kStereoProcessorFactoryName = "talwickstereoprocessor";
