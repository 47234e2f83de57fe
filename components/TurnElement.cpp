/*
 * Turns and mirrors BGR video as a GStreamer filter whose direction can change while it plays.
 * set_property stores the requested method and asks for renegotiation; transform_caps and set_info
 * follow that request, and set_info records it as the active method that frames are turned with.
 * The two are kept apart because a quarter turn also changes the output size, which needs new caps
 * first. Methods that leave the picture alone put the element into pass-through.
 */
#include "TurnElement.h"

#include "PictureTurner.h"

GST_DEBUG_CATEGORY_STATIC(talwick_turn_debug);
#define GST_CAT_DEFAULT talwick_turn_debug

enum
{
    PROP_0,
    PROP_VIDEO_DIRECTION,
};

#define TURN_CAPS GST_VIDEO_CAPS_MAKE("BGR")

static GstStaticPadTemplate sink_template =
    GST_STATIC_PAD_TEMPLATE("sink", GST_PAD_SINK, GST_PAD_ALWAYS, GST_STATIC_CAPS(TURN_CAPS));
static GstStaticPadTemplate src_template =
    GST_STATIC_PAD_TEMPLATE("src", GST_PAD_SRC, GST_PAD_ALWAYS, GST_STATIC_CAPS(TURN_CAPS));

struct _TalwickTurn
{
    // Has to stay the first member, since GObject casts the instance to its parent type.
    GstVideoFilter m_parent;

    GstVideoOrientationMethod m_method;       // guarded by the object lock; set from any thread
    GstVideoOrientationMethod m_activeMethod; // the one the current caps were made for
};

G_DEFINE_TYPE(TalwickTurn, talwick_turn, GST_TYPE_VIDEO_FILTER);
GST_ELEMENT_REGISTER_DEFINE_WITH_CODE(talwick_turn, kTurnFactoryName, GST_RANK_NONE, TALWICK_TYPE_TURN,
    GST_DEBUG_CATEGORY_INIT(talwick_turn_debug, "talwickturn", 0, "Turn stage"));

static GstVideoOrientationMethod talwick_turn_method(TalwickTurn* self)
{
    // Must not be called with the object lock held: the lock is not recursive.
    GST_OBJECT_LOCK(self);
    const GstVideoOrientationMethod method = self->m_method;
    GST_OBJECT_UNLOCK(self);
    return method;
}

static bool talwick_turn_is_identity(GstVideoOrientationMethod method)
{
    // AUTO and CUSTOM name no fixed turn of their own, so they are handled as no turn.
    return method == GST_VIDEO_ORIENTATION_IDENTITY || method == GST_VIDEO_ORIENTATION_AUTO
           || method == GST_VIDEO_ORIENTATION_CUSTOM;
}

// Both directions alike: a quarter turn swaps the sizes (and the pixel shape) either way.
static GstCaps* talwick_turn_transform_caps(GstBaseTransform* trans, GstPadDirection /*direction*/, GstCaps* caps,
                                            GstCaps* filter)
{
    // The caps passed in belong to the caller; the copy can be edited in place and is what gets
    // returned.
    GstCaps* pResult = gst_caps_copy(caps);
    // Uses the requested method rather than the active one, since these caps are what makes the
    // request active.
    if (MethodSwapsSides(talwick_turn_method(TALWICK_TURN(trans)))) {
        for (guint i = 0; i < gst_caps_get_size(pResult); ++i) {
            GstStructure* pStructure = gst_caps_get_structure(pResult, i);
            const GValue* pWidth = gst_structure_get_value(pStructure, "width");
            const GValue* pHeight = gst_structure_get_value(pStructure, "height");
            if (pWidth && pHeight) {
                // The width is saved first because setting the field replaces the value pWidth
                // points to. Copying it with its own type lets ranges and lists swap just like
                // plain numbers.
                GValue width = G_VALUE_INIT;
                g_value_init(&width, G_VALUE_TYPE(pWidth));
                g_value_copy(pWidth, &width);
                gst_structure_set_value(pStructure, "width", pHeight);
                gst_structure_take_value(pStructure, "height", &width);
            }
            // A turned pixel has its shape inverted: 1280x720 with 4/3 becomes 720x1280 with 3/4.
            // A missing ratio, or one that is not a single fraction, is left as it is.
            gint nNum = 1, nDen = 1;
            if (gst_structure_get_fraction(pStructure, "pixel-aspect-ratio", &nNum, &nDen))
                gst_structure_set(pStructure, "pixel-aspect-ratio", GST_TYPE_FRACTION, nDen, nNum, nullptr);
        }
    }
    if (filter) {
        GstCaps* pFiltered = gst_caps_intersect_full(filter, pResult, GST_CAPS_INTERSECT_FIRST);
        gst_caps_unref(pResult);
        pResult = pFiltered;
    }
    return pResult;
}

static gboolean talwick_turn_set_info(GstVideoFilter* filter, GstCaps* /*incaps*/, GstVideoInfo* in_info,
                                      GstCaps* /*outcaps*/, GstVideoInfo* out_info)
{
    auto* self = TALWICK_TURN(filter);
    // Read once, so the size check, the active method and the pass-through setting agree even if
    // the property changes meanwhile.
    const GstVideoOrientationMethod method = talwick_turn_method(self);
    const bool bSwapped = MethodSwapsSides(method);
    const int nWidth = bSwapped ? GST_VIDEO_INFO_HEIGHT(in_info) : GST_VIDEO_INFO_WIDTH(in_info);
    const int nHeight = bSwapped ? GST_VIDEO_INFO_WIDTH(in_info) : GST_VIDEO_INFO_HEIGHT(in_info);
    // With a quarter turn, 640x480 needs an output of 480x640. Other sizes are refused, as the
    // target would not fit the turned picture.
    if (GST_VIDEO_INFO_WIDTH(out_info) != nWidth || GST_VIDEO_INFO_HEIGHT(out_info) != nHeight) {
        GST_ERROR_OBJECT(self, "%dx%d cannot be turned into %dx%d", GST_VIDEO_INFO_WIDTH(in_info),
                         GST_VIDEO_INFO_HEIGHT(in_info), GST_VIDEO_INFO_WIDTH(out_info), GST_VIDEO_INFO_HEIGHT(out_info));
        return FALSE;
    }
    self->m_activeMethod = method;
    gst_base_transform_set_passthrough(GST_BASE_TRANSFORM(filter), talwick_turn_is_identity(method));
    return TRUE;
}

static GstFlowReturn talwick_turn_transform_frame(GstVideoFilter* filter, GstVideoFrame* in_frame,
                                                  GstVideoFrame* out_frame)
{
    auto* self = TALWICK_TURN(filter);
    const CBgrPlane source{static_cast<uint8_t*>(GST_VIDEO_FRAME_PLANE_DATA(in_frame, 0)), GST_VIDEO_FRAME_WIDTH(in_frame),
                           GST_VIDEO_FRAME_HEIGHT(in_frame), GST_VIDEO_FRAME_PLANE_STRIDE(in_frame, 0)};
    const CBgrPlane target{static_cast<uint8_t*>(GST_VIDEO_FRAME_PLANE_DATA(out_frame, 0)),
                           GST_VIDEO_FRAME_WIDTH(out_frame), GST_VIDEO_FRAME_HEIGHT(out_frame),
                           GST_VIDEO_FRAME_PLANE_STRIDE(out_frame, 0)};
    // A new direction of the same sides keeps the caps, so no new caps bring it: it is taken
    // here. One of other sides waits for the caps made for it before the next frame.
    const GstVideoOrientationMethod method = talwick_turn_method(self);
    // Going from 90R to 90L swaps the sides both times, so it applies to this frame. Going from
    // 90R to 180 does not match, and 90R stays active until set_info. Methods without a turn are
    // left to pass-through.
    if (MethodSwapsSides(method) == MethodSwapsSides(self->m_activeMethod) && !talwick_turn_is_identity(method))
        self->m_activeMethod = method;
    TurnBgrPicture(source, self->m_activeMethod, target);
    return GST_FLOW_OK;
}

static void talwick_turn_set_property(GObject* object, guint prop_id, const GValue* value, GParamSpec* pspec)
{
    auto* self = TALWICK_TURN(object);
    switch (prop_id) {
    case PROP_VIDEO_DIRECTION: {
        const auto method = static_cast<GstVideoOrientationMethod>(g_value_get_enum(value));
        GST_OBJECT_LOCK(self);
        const bool bChanged = method != self->m_method;
        self->m_method = method;
        // Released before the calls below, because gst_base_transform_set_passthrough takes the
        // object lock itself.
        GST_OBJECT_UNLOCK(self);
        // New caps are made for it before the next frame; a frame never goes out half turned.
        if (bChanged) {
            // Set here as well as in set_info, because a change such as identity to 180 keeps the
            // caps the same and may bring no set_info call.
            gst_base_transform_set_passthrough(GST_BASE_TRANSFORM(self), talwick_turn_is_identity(method));
            // Marks the source pad so that negotiation runs again and asks transform_caps with the
            // new method.
            gst_base_transform_reconfigure_src(GST_BASE_TRANSFORM(self));
        }
        break;
    }
    default:
        G_OBJECT_WARN_INVALID_PROPERTY_ID(object, prop_id, pspec);
        break;
    }
}

static void talwick_turn_get_property(GObject* object, guint prop_id, GValue* value, GParamSpec* pspec)
{
    switch (prop_id) {
    case PROP_VIDEO_DIRECTION:
        // Reports the requested method, which may not be active yet.
        g_value_set_enum(value, talwick_turn_method(TALWICK_TURN(object)));
        break;
    default:
        G_OBJECT_WARN_INVALID_PROPERTY_ID(object, prop_id, pspec);
        break;
    }
}

static void talwick_turn_class_init(TalwickTurnClass* klass)
{
    auto* gobject_class = G_OBJECT_CLASS(klass);
    auto* element_class = GST_ELEMENT_CLASS(klass);
    auto* trans_class = GST_BASE_TRANSFORM_CLASS(klass);
    auto* filter_class = GST_VIDEO_FILTER_CLASS(klass);

    gobject_class->set_property = talwick_turn_set_property;
    gobject_class->get_property = talwick_turn_get_property;

    g_object_class_install_property(
        gobject_class, PROP_VIDEO_DIRECTION,
        g_param_spec_enum("video-direction", "Video direction", "How the picture is turned and mirrored",
                          GST_TYPE_VIDEO_ORIENTATION_METHOD, GST_VIDEO_ORIENTATION_IDENTITY,
                          static_cast<GParamFlags>(G_PARAM_READWRITE | G_PARAM_STATIC_STRINGS
                                                   | GST_PARAM_MUTABLE_PLAYING)));

    gst_element_class_set_static_metadata(element_class, "Turn", "Filter/Effect/Video",
                                          "Turns the picture by quarter turns and mirrors it", "Talwick");
    gst_element_class_add_static_pad_template(element_class, &sink_template);
    gst_element_class_add_static_pad_template(element_class, &src_template);

    trans_class->transform_caps = GST_DEBUG_FUNCPTR(talwick_turn_transform_caps);
    // A half turn or a mirroring has equal caps on both pads, so equal caps do not mean there is
    // nothing to do.
    trans_class->passthrough_on_same_caps = FALSE;
    filter_class->set_info = GST_DEBUG_FUNCPTR(talwick_turn_set_info);
    filter_class->transform_frame = GST_DEBUG_FUNCPTR(talwick_turn_transform_frame);
}

static void talwick_turn_init(TalwickTurn* self)
{
    self->m_method = GST_VIDEO_ORIENTATION_IDENTITY;
    self->m_activeMethod = GST_VIDEO_ORIENTATION_IDENTITY;
    // Matches the identity default: until a direction is set, buffers go through without
    // transform_frame being called.
    gst_base_transform_set_passthrough(GST_BASE_TRANSFORM(self), TRUE);
}
