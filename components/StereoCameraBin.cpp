/*
 * Wraps a camera source and a stereo stage in one GStreamer bin, so that a pipeline sees a single
 * element. Frames run from the source through the stage and leave by a ghost pad that stands for
 * the stage's output. The device path is kept in the bin for reading back and passed on to both
 * children, which have to name the same camera.
 */
#include "StereoCameraBin.h"

#include "GstOwners.h"
#include "StereoCameraSrc.h"
#include "StereoProcessorElement.h"
#include "VirtualCameraFormat.h"
#include "VirtualDeviceNames.h"

#include <string>

enum
{
    // GObject reserves property id 0, so the real ones start at 1.
    PROP_0,
    PROP_DEVICE_PATH,
};

// Structures in caps are ordered by preference, so the first one is the default.
#define STEREO_CAMERA_CAPS VIRTUAL_CAMERA_FORMAT(640, 480) "; " VIRTUAL_CAMERA_FORMAT(1280, 960)

static GstStaticPadTemplate src_template =
    GST_STATIC_PAD_TEMPLATE("src", GST_PAD_SRC, GST_PAD_ALWAYS, GST_STATIC_CAPS(STEREO_CAMERA_CAPS));

// GObject allocates this struct as zeroed memory and runs no C++ constructors or destructors on
// it. The string is therefore a pointer, created in init and deleted in finalize.
struct _TalwickStereoCameraBin
{
    GstBin m_parent;

    std::string* m_psDevicePath; // guarded by the object lock
    GstElement* m_pSource;       // children of the bin, which holds them
    GstElement* m_pStage;
};

G_DEFINE_TYPE(TalwickStereoCameraBin, talwick_stereo_camera_bin, GST_TYPE_BIN);
GST_ELEMENT_REGISTER_DEFINE(talwick_stereo_camera_bin, kStereoCameraFactoryName, GST_RANK_NONE,
                            TALWICK_TYPE_STEREO_CAMERA_BIN);

static void talwick_stereo_camera_bin_set_property(GObject* object, guint prop_id, const GValue* value,
                                                   GParamSpec* pspec);
static void talwick_stereo_camera_bin_get_property(GObject* object, guint prop_id, GValue* value,
                                                   GParamSpec* pspec);

// The caps are parsed on the first call; each call returns a reference the caller must release.
GstCaps* StereoCameraCaps()
{
    return gst_static_caps_get(&src_template.static_caps);
}

// Frees only the string. The children are released by the parent class, so the call up the chain
// must stay.
static void talwick_stereo_camera_bin_finalize(GObject* object)
{
    delete TALWICK_STEREO_CAMERA_BIN(object)->m_psDevicePath;
    G_OBJECT_CLASS(talwick_stereo_camera_bin_parent_class)->finalize(object);
}

static void talwick_stereo_camera_bin_class_init(TalwickStereoCameraBinClass* klass)
{
    auto* gobject_class = G_OBJECT_CLASS(klass);
    auto* element_class = GST_ELEMENT_CLASS(klass);

    gobject_class->set_property = talwick_stereo_camera_bin_set_property;
    gobject_class->get_property = talwick_stereo_camera_bin_get_property;
    gobject_class->finalize = talwick_stereo_camera_bin_finalize;

    // This is not a construct property, so the default named here is not applied by GObject; init
    // has to set the same path itself. The READY flag only tells callers when a change is meant to
    // happen, it does not block one.
    g_object_class_install_property(
        gobject_class, PROP_DEVICE_PATH,
        g_param_spec_string("device-path", "Device path", "Identity of the virtual stereo camera to read from",
                            kStereoCameraPath,
                            static_cast<GParamFlags>(G_PARAM_READWRITE | G_PARAM_STATIC_STRINGS |
                                                     GST_PARAM_MUTABLE_READY)));

    gst_element_class_set_static_metadata(element_class, "Stereo camera (virtual)", "Source/Video",
                                          "A side-by-side stereo camera with its stereo output stage", "Talwick");
    gst_element_class_add_static_pad_template(element_class, &src_template);
}

static void talwick_stereo_camera_bin_init(TalwickStereoCameraBin* self)
{
    self->m_psDevicePath = new std::string(kStereoCameraPath);
    // New elements carry a floating reference, which the bin takes over when they are added. The
    // two members are plain borrowed pointers and must not be unreferenced here.
    self->m_pSource = GST_ELEMENT(g_object_new(TALWICK_TYPE_STEREO_CAMERA_SRC, "name", "pair", nullptr));
    self->m_pStage = GST_ELEMENT(g_object_new(TALWICK_TYPE_STEREO_PROCESSOR, "name", "stereo", "device-path",
                                              kStereoCameraPath, nullptr));
    gst_bin_add_many(GST_BIN(self), self->m_pSource, self->m_pStage, nullptr);
    // Linking comes after adding, because both elements need the same parent. A failure is only
    // logged, and the output pad is still created.
    if (!gst_element_link(self->m_pSource, self->m_pStage))
        GST_ERROR_OBJECT(self, "the stereo stage does not take the camera's frames");
    // This call returns a new reference and the ghost pad takes its own, so the owner gives this
    // one back at the end of init.
    const CGstObjectPtr<GstPad> pOutput(gst_element_get_static_pad(self->m_pStage, "src"));
    // The template belongs to the class and is not released.
    GstPadTemplate* pTemplate = gst_element_class_get_pad_template(GST_ELEMENT_GET_CLASS(self), "src");
    gst_element_add_pad(GST_ELEMENT(self), gst_ghost_pad_new_from_template("src", pOutput.get(), pTemplate));
}

static void talwick_stereo_camera_bin_set_property(GObject* object, guint prop_id, const GValue* value,
                                                   GParamSpec* pspec)
{
    auto* self = TALWICK_STEREO_CAMERA_BIN(object);
    switch (prop_id) {
    case PROP_DEVICE_PATH: {
        const gchar* pszPath = g_value_get_string(value);
        // The lock covers the string alone. It is released before the children are set, because
        // g_object_set runs their own setters and notifications, which should not happen under the
        // bin's lock.
        GST_OBJECT_LOCK(self);
        *self->m_psDevicePath = pszPath != nullptr ? pszPath : "";
        GST_OBJECT_UNLOCK(self);
        // Both read from the camera: the source its frames, the stage its stereo settings.
        g_object_set(self->m_pSource, "device-path", pszPath, nullptr);
        g_object_set(self->m_pStage, "device-path", pszPath, nullptr);
        break;
    }
    default:
        G_OBJECT_WARN_INVALID_PROPERTY_ID(object, prop_id, pspec);
        break;
    }
}

static void talwick_stereo_camera_bin_get_property(GObject* object, guint prop_id, GValue* value, GParamSpec* pspec)
{
    auto* self = TALWICK_STEREO_CAMERA_BIN(object);
    switch (prop_id) {
    case PROP_DEVICE_PATH:
        GST_OBJECT_LOCK(self);
        // The value receives a copy of the text, so it stays valid after the lock is released and
        // the path changes.
        g_value_set_string(value, self->m_psDevicePath->c_str());
        GST_OBJECT_UNLOCK(self);
        break;
    default:
        G_OBJECT_WARN_INVALID_PROPERTY_ID(object, prop_id, pspec);
        break;
    }
}
