#pragma once

#include <gst/video/gstvideofilter.h>

G_BEGIN_DECLS

// The "Turn" stage: BGR in, BGR out turned and mirrored as the "video-direction" property
// (a GstVideoOrientationMethod) says; quarter turns swap width and height. The identity
// hands buffers on untouched.
#define TALWICK_TYPE_TURN (talwick_turn_get_type())
G_DECLARE_FINAL_TYPE(TalwickTurn, talwick_turn, TALWICK, TURN, GstVideoFilter)

GST_ELEMENT_REGISTER_DECLARE(talwick_turn);

G_END_DECLS

// Element factory name of the stage, for gst_element_factory_make.
inline constexpr const char* kTurnFactoryName = "talwickturn";
