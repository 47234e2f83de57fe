#pragma once

#include "DocumentCameraSrc.h"

G_BEGIN_DECLS

// The virtual stereo camera's sensor: a document camera (same properties, same behaviour when
// unplugged or failed) whose frames hold two views side by side, left eye in the left half
// (RenderStereoScene): 2 x 640 x 480 (default) or 2 x 1280 x 960 at 30 frames a second, BGR.
#define TALWICK_TYPE_STEREO_CAMERA_SRC (talwick_stereo_camera_src_get_type())
G_DECLARE_FINAL_TYPE(TalwickStereoCameraSrc, talwick_stereo_camera_src, TALWICK, STEREO_CAMERA_SRC,
                     TalwickDocumentCameraSrc)

GST_ELEMENT_REGISTER_DECLARE(talwick_stereo_camera_src);

G_END_DECLS

inline constexpr const char* kStereoCameraSrcFactoryName = "talwickstereocamerasrc";
