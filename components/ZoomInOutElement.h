#pragma once

#include <gst/video/gstvideofilter.h>

G_BEGIN_DECLS

// The "Zoom InOut" stage: BGR in, BGR out of the same size, the picture's centre enlarged by
// the double property "zoom-factor" (1.0 at creation, passes buffers through untouched).
#define TALWICK_TYPE_ZOOM_IN_OUT (talwick_zoom_in_out_get_type())
G_DECLARE_FINAL_TYPE(TalwickZoomInOut, talwick_zoom_in_out, TALWICK, ZOOM_IN_OUT, GstVideoFilter)

GST_ELEMENT_REGISTER_DECLARE(talwick_zoom_in_out);

G_END_DECLS

// Element factory name of the stage, for gst_element_factory_make.
inline constexpr const char* kZoomInOutFactoryName = "talwickzoominout";
