/*
 * Defines a GStreamer source element as a subclass of the document camera source. It differs from
 * its parent in three things: the frame sizes its pad offers, the function that draws the picture,
 * and the device path it starts with.
 */
#include "StereoCameraSrc.h"

#include "StereoScene.h"
#include "VirtualCameraFormat.h"
#include "VirtualDeviceNames.h"

#include <gst/video/video.h>

// The widths span both eyes: 1280 / 2 = 640 and 2560 / 2 = 1280 pixels for one eye.
#define STEREO_PAIR_CAPS VIRTUAL_CAMERA_FORMAT(1280, 480) "; " VIRTUAL_CAMERA_FORMAT(2560, 960)

static GstStaticPadTemplate src_template =
    GST_STATIC_PAD_TEMPLATE("src", GST_PAD_SRC, GST_PAD_ALWAYS, GST_STATIC_CAPS(STEREO_PAIR_CAPS));

struct _TalwickStereoCameraSrc
{
    // GObject needs the parent's struct as the first member, because a pointer to the instance
    // also serves as a pointer to its parent.
    TalwickDocumentCameraSrc m_parent;
};

G_DEFINE_TYPE(TalwickStereoCameraSrc, talwick_stereo_camera_src, TALWICK_TYPE_DOCUMENT_CAMERA_SRC);
GST_ELEMENT_REGISTER_DEFINE(talwick_stereo_camera_src, kStereoCameraSrcFactoryName, GST_RANK_NONE,
                            TALWICK_TYPE_STEREO_CAMERA_SRC);

static void talwick_stereo_camera_src_class_init(TalwickStereoCameraSrcClass* klass)
{
    auto* element_class = GST_ELEMENT_CLASS(klass);
    gst_element_class_set_static_metadata(element_class, "Stereo camera (virtual)", "Source/Video",
                                          "A side-by-side stereo camera looking down at a printed page",
                                          "Talwick");
    // Replaces the document camera's template of the same name.
    gst_element_class_add_static_pad_template(element_class, &src_template);
    // Set in this subclass's own class struct, so document cameras keep their own drawing
    // function.
    TALWICK_DOCUMENT_CAMERA_SRC_CLASS(klass)->render_picture = RenderStereoScene;
}

static void talwick_stereo_camera_src_init(TalwickStereoCameraSrc* self)
{
    g_object_set(self, "device-path", kStereoCameraPath, nullptr);
}
