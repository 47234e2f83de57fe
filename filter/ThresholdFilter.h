#pragma once

#include <gst/video/gstvideofilter.h>

G_BEGIN_DECLS

// The threshold filter element: raw BGR video in and out, frames processed by ProcessFrame
// with the settings set through the action signals of ThresholdControlContract.h. Read-only
// properties show the settings.
#define C_TYPE_THRESHOLD_FILTER (c_threshold_filter_get_type())
G_DECLARE_FINAL_TYPE(CThresholdFilter, c_threshold_filter, C, THRESHOLD_FILTER, GstVideoFilter)

GST_ELEMENT_REGISTER_DECLARE(quillonthreshold);

G_END_DECLS
