#pragma once

#include <gst/gst.h>

G_BEGIN_DECLS

// The virtual stereo camera as the capture engine sees it: its side-by-side source followed
// by the stereo stage, one "src" pad giving the camera's 3D output at one eye's size
// (StereoCameraCaps). Property "device-path": the camera it reads from, which is also the
// identity under which the stereo camera control component reaches its stage.
#define TALWICK_TYPE_STEREO_CAMERA_BIN (talwick_stereo_camera_bin_get_type())
G_DECLARE_FINAL_TYPE(TalwickStereoCameraBin, talwick_stereo_camera_bin, TALWICK, STEREO_CAMERA_BIN, GstBin)

GST_ELEMENT_REGISTER_DECLARE(talwick_stereo_camera_bin);

G_END_DECLS

inline constexpr const char* kStereoCameraFactoryName = "talwickstereocamera";

// The formats the virtual stereo camera offers, the default first: 640 x 480 and 1280 x 960
// at 30 frames a second, BGR (a new reference).
GstCaps* StereoCameraCaps();
