/*
 * Enlarges the centre of BGR frames, or shrinks the picture onto black, as a GstVideoFilter whose
 * two properties may change while frames flow. The setters store a value under the object lock and
 * touch nothing else. On the streaming thread, before_transform turns the two values into
 * passthrough on or off; when it is off, transform_frame prepares the CZoomScaler for the size and
 * factor and has it draw the output. The scaler lives from init to finalize and needs no lock, as
 * the property code stays away from it.
 */
#include "ZoomInOutElement.h"

#include "IZoomInOut.h"
#include "ZoomScaler.h"

GST_DEBUG_CATEGORY_STATIC(talwick_zoom_in_out_debug);
#define GST_CAT_DEFAULT talwick_zoom_in_out_debug

// Serves as both the declared property default and the initial field value, so the two cannot
// drift apart.
static constexpr double kDefaultZoomFactor = 1.0;

enum
{
    // GObject reserves property ID 0, so the real ones start at 1.
    PROP_0,
    PROP_ZOOM_FACTOR,
    PROP_APPLY,
};

#define ZOOM_IN_OUT_CAPS GST_VIDEO_CAPS_MAKE("BGR")

static GstStaticPadTemplate sink_template =
    GST_STATIC_PAD_TEMPLATE("sink", GST_PAD_SINK, GST_PAD_ALWAYS, GST_STATIC_CAPS(ZOOM_IN_OUT_CAPS));
static GstStaticPadTemplate src_template =
    GST_STATIC_PAD_TEMPLATE("src", GST_PAD_SRC, GST_PAD_ALWAYS, GST_STATIC_CAPS(ZOOM_IN_OUT_CAPS));

struct _TalwickZoomInOut
{
    // Must stay the first member: GObject casts the instance pointer to its parent types.
    GstVideoFilter m_parent;

    double m_dZoomFactor;   // guarded by the object lock; set from any thread
    gboolean m_bApply;      // guarded by the object lock: FALSE leaves the factor to the painter
    CZoomScaler* m_pScaler; // streaming thread only
};

G_DEFINE_TYPE(TalwickZoomInOut, talwick_zoom_in_out, GST_TYPE_VIDEO_FILTER);
// The category is set up during registration, before an element can log to it. With GST_RANK_NONE,
// autoplugging does not pick the element.
GST_ELEMENT_REGISTER_DEFINE_WITH_CODE(talwick_zoom_in_out, kZoomInOutFactoryName, GST_RANK_NONE,
    TALWICK_TYPE_ZOOM_IN_OUT,
    GST_DEBUG_CATEGORY_INIT(talwick_zoom_in_out_debug, "talwickzoominout", 0, "Zoom InOut stage"));

static void talwick_zoom_in_out_set_property(GObject* object, guint prop_id, const GValue* value, GParamSpec* pspec);
static void talwick_zoom_in_out_get_property(GObject* object, guint prop_id, GValue* value, GParamSpec* pspec);

// Copies the factor under the lock and releases it before any scaling, so a setter does not wait
// for a frame to be drawn.
static double talwick_zoom_in_out_current_factor(TalwickZoomInOut* self)
{
    GST_OBJECT_LOCK(self);
    const double dFactor = self->m_dZoomFactor;
    GST_OBJECT_UNLOCK(self);
    return dFactor;
}

// Decided per buffer on the streaming thread, so that a factor set from any thread takes effect
// on the next frame, and 1.0 hands the buffer on without a copy.
static void talwick_zoom_in_out_before_transform(GstBaseTransform* trans, GstBuffer* /*buffer*/)
{
    auto* self = TALWICK_ZOOM_IN_OUT(trans);
    GST_OBJECT_LOCK(self);
    // Both fields are read under one lock, so they belong together. The comparison is exact: 1.001
    // still goes through the scaler, while 2.0 with m_bApply FALSE passes through.
    const gboolean bPassthrough = !self->m_bApply || self->m_dZoomFactor == 1.0;
    GST_OBJECT_UNLOCK(self);
    // Going on only when the state flips keeps the renegotiation below from being requested for
    // every buffer.
    if (bPassthrough == gst_base_transform_is_passthrough(trans))
        return;
    gst_base_transform_set_passthrough(trans, bPassthrough);
    // Passing through, the base class set up no buffer pool; without this every zoomed frame
    // would be a fresh allocation.
    gst_base_transform_reconfigure_src(trans);
}

static GstFlowReturn talwick_zoom_in_out_transform_frame(GstVideoFilter* filter, GstVideoFrame* in_frame,
                                                         GstVideoFrame* out_frame)
{
    auto* self = TALWICK_ZOOM_IN_OUT(filter);
    const int nWidth = GST_VIDEO_FRAME_WIDTH(in_frame);
    const int nHeight = GST_VIDEO_FRAME_HEIGHT(in_frame);
    // The scaler writes as many rows and bytes as the input size gives, so a smaller output frame
    // would be overrun.
    if (GST_VIDEO_FRAME_WIDTH(out_frame) != nWidth || GST_VIDEO_FRAME_HEIGHT(out_frame) != nHeight)
        goto size_mismatch;

    // The factor is read again here, so a value set since before_transform already counts for this
    // frame.
    self->m_pScaler->Prepare(nWidth, nHeight, CZoomView{talwick_zoom_in_out_current_factor(self)});
    // Packed BGR has one plane, number 0. The strides are passed separately because the two
    // buffers may pad their rows differently.
    self->m_pScaler->Scale(static_cast<const uint8_t*>(GST_VIDEO_FRAME_PLANE_DATA(in_frame, 0)),
                           GST_VIDEO_FRAME_PLANE_STRIDE(in_frame, 0),
                           static_cast<uint8_t*>(GST_VIDEO_FRAME_PLANE_DATA(out_frame, 0)),
                           GST_VIDEO_FRAME_PLANE_STRIDE(out_frame, 0));
    return GST_FLOW_OK;

size_mismatch:
    GST_ELEMENT_ERROR(self, CORE, NEGOTIATION, (nullptr),
                      ("input %dx%d and output %dx%d differ", nWidth, nHeight, GST_VIDEO_FRAME_WIDTH(out_frame),
                       GST_VIDEO_FRAME_HEIGHT(out_frame)));
    return GST_FLOW_NOT_NEGOTIATED;
}

static void talwick_zoom_in_out_finalize(GObject* object)
{
    auto* self = TALWICK_ZOOM_IN_OUT(object);
    // Pairs with the allocation in init. The parent's finalize comes last, since self must remain
    // usable until then.
    delete self->m_pScaler;
    G_OBJECT_CLASS(talwick_zoom_in_out_parent_class)->finalize(object);
}

static void talwick_zoom_in_out_class_init(TalwickZoomInOutClass* klass)
{
    auto* gobject_class = G_OBJECT_CLASS(klass);
    auto* element_class = GST_ELEMENT_CLASS(klass);
    auto* trans_class = GST_BASE_TRANSFORM_CLASS(klass);
    auto* filter_class = GST_VIDEO_FILTER_CLASS(klass);

    gobject_class->set_property = talwick_zoom_in_out_set_property;
    gobject_class->get_property = talwick_zoom_in_out_get_property;
    gobject_class->finalize = talwick_zoom_in_out_finalize;

    // GObject checks a value against this range before the setter runs, which is why the setter
    // stores it unchecked.
    g_object_class_install_property(
        gobject_class, PROP_ZOOM_FACTOR,
        g_param_spec_double("zoom-factor", "Zoom factor",
                            "Magnification of the picture's centre; below 1 the whole picture reduced on black",
                            IZoomInOut::kMinZoomFactor, IZoomInOut::kMaxZoomFactor, kDefaultZoomFactor,
                            static_cast<GParamFlags>(G_PARAM_READWRITE | G_PARAM_STATIC_STRINGS |
                                                     GST_PARAM_MUTABLE_PLAYING)));

    g_object_class_install_property(
        gobject_class, PROP_APPLY,
        g_param_spec_boolean("apply", "Apply",
                             "FALSE: frames pass unchanged and whoever shows them applies the zoom factor",
                             TRUE,
                             static_cast<GParamFlags>(G_PARAM_READWRITE | G_PARAM_STATIC_STRINGS |
                                                      GST_PARAM_MUTABLE_PLAYING)));

    gst_element_class_set_static_metadata(element_class, "Zoom InOut", "Filter/Effect/Video",
                                          "Enlarges the centre of the picture, keeping the frame size",
                                          "Talwick");
    gst_element_class_add_static_pad_template(element_class, &sink_template);
    gst_element_class_add_static_pad_template(element_class, &src_template);

    trans_class->before_transform = GST_DEBUG_FUNCPTR(talwick_zoom_in_out_before_transform);
    // Input and output caps are normally equal here; left TRUE, the base class would switch
    // passthrough on at negotiation and undo the choice made in before_transform.
    trans_class->passthrough_on_same_caps = FALSE;
    trans_class->transform_ip_on_passthrough = FALSE;
    // Only the variant with a separate output frame is provided: the scaler still reads source
    // rows after it has written earlier output rows.
    filter_class->transform_frame = GST_DEBUG_FUNCPTR(talwick_zoom_in_out_transform_frame);
}

static void talwick_zoom_in_out_init(TalwickZoomInOut* self)
{
    self->m_dZoomFactor = kDefaultZoomFactor;
    self->m_bApply = TRUE;
    self->m_pScaler = new CZoomScaler();
    // Matches what before_transform derives from the defaults, so an element left at 1.0 goes
    // through no switch on its first buffer.
    gst_base_transform_set_passthrough(GST_BASE_TRANSFORM(self), TRUE);
}

static void talwick_zoom_in_out_set_property(GObject* object, guint prop_id, const GValue* value, GParamSpec* pspec)
{
    auto* self = TALWICK_ZOOM_IN_OUT(object);
    switch (prop_id) {
    case PROP_ZOOM_FACTOR:
        GST_OBJECT_LOCK(self);
        self->m_dZoomFactor = g_value_get_double(value);
        GST_OBJECT_UNLOCK(self);
        break;
    case PROP_APPLY:
        GST_OBJECT_LOCK(self);
        self->m_bApply = g_value_get_boolean(value);
        GST_OBJECT_UNLOCK(self);
        break;
    default:
        G_OBJECT_WARN_INVALID_PROPERTY_ID(object, prop_id, pspec);
        break;
    }
}

static void talwick_zoom_in_out_get_property(GObject* object, guint prop_id, GValue* value, GParamSpec* pspec)
{
    auto* self = TALWICK_ZOOM_IN_OUT(object);
    switch (prop_id) {
    case PROP_ZOOM_FACTOR:
        // The helper takes the object lock itself. That lock is not recursive, so holding it
        // around this call would deadlock.
        g_value_set_double(value, talwick_zoom_in_out_current_factor(self));
        break;
    case PROP_APPLY:
        GST_OBJECT_LOCK(self);
        g_value_set_boolean(value, self->m_bApply);
        GST_OBJECT_UNLOCK(self);
        break;
    default:
        G_OBJECT_WARN_INVALID_PROPERTY_ID(object, prop_id, pspec);
        break;
    }
}
