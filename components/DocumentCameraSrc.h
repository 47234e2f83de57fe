#pragma once

#include <gst/base/gstpushsrc.h>

#include <cstdint>
#include <vector>

class CDocumentPage;

G_BEGIN_DECLS

// The virtual document camera: a live source of BGR frames showing a printed page, 640 x 480
// (default), 1280 x 720 or 1920 x 1080 at 30 frames a second, timestamped on the pipeline
// clock. Properties: "device-path" (the camera it reads from), "brightness", "contrast".
// When its camera is unplugged or fails it posts a GST_RESOURCE_ERROR_READ error, as a real
// camera's source does, and stops.
// Other virtual cameras that look at the page derive from it and draw their own picture.
#define TALWICK_TYPE_DOCUMENT_CAMERA_SRC (talwick_document_camera_src_get_type())
G_DECLARE_DERIVABLE_TYPE(TalwickDocumentCameraSrc, talwick_document_camera_src, TALWICK, DOCUMENT_CAMERA_SRC,
                         GstPushSrc)

GST_ELEMENT_REGISTER_DECLARE(talwick_document_camera_src);

G_END_DECLS

struct _TalwickDocumentCameraSrcClass
{
    GstPushSrcClass m_parent;

    // The picture the camera sees at the negotiated size, as BGR rows top-down without
    // padding; drawn once per format. The document camera's is the page filling the frame.
    std::vector<uint8_t> (*render_picture)(const CDocumentPage& page, int nWidth, int nHeight);
};

inline constexpr const char* kDocumentCameraSrcFactoryName = "talwickdocumentcamerasrc";

// The formats the camera offers, the default first (a new reference).
GstCaps* DocumentCameraCaps();
