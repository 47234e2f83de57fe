#pragma once

#include <gst/base/gstpushsrc.h>

G_BEGIN_DECLS

// The virtual document camera: a live source of BGR frames showing a printed page, 640 x 480
// (default), 1280 x 720 or 1920 x 1080 at 30 frames a second, timestamped on the pipeline
// clock. Properties: "device-path" (the camera it reads from), "brightness", "contrast".
// When its camera is unplugged or fails it posts a GST_RESOURCE_ERROR_READ error, as a real
// camera's source does, and stops.
#define TALWICK_TYPE_DOCUMENT_CAMERA_SRC (talwick_document_camera_src_get_type())
G_DECLARE_FINAL_TYPE(TalwickDocumentCameraSrc, talwick_document_camera_src, TALWICK, DOCUMENT_CAMERA_SRC, GstPushSrc)

GST_ELEMENT_REGISTER_DECLARE(talwick_document_camera_src);

G_END_DECLS

inline constexpr const char* kDocumentCameraSrcFactoryName = "talwickdocumentcamerasrc";

// The formats the camera offers, the default first (a new reference).
GstCaps* DocumentCameraCaps();
