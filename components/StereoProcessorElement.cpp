/*
 * Wraps CStereoProcessor as a GStreamer video filter whose source pad carries BGR frames of half
 * the sink width. Caps negotiation maps widths between the two pads, set_info checks the agreed
 * sizes and prepares the processor, and transform_frame then runs it on the frames. The properties
 * may be written from other threads, so the streaming thread takes a copy of them under the object
 * lock. Start and stop register and unregister the stage with CStereoCameraStore under the path
 * that was set when it started.
 */
#include "StereoProcessorElement.h"

#include "StereoCameraStore.h"
#include "StereoProcessor.h"

#include <string>

GST_DEBUG_CATEGORY_STATIC(talwick_stereo_processor_debug);
#define GST_CAT_DEFAULT talwick_stereo_processor_debug

enum
{
    // GObject reserves property id 0, so the real properties start at 1.
    PROP_0,
    PROP_DEVICE_PATH,
    PROP_ENABLE,
    PROP_SWAP_EYES,
    PROP_COLOUR,
    PROP_MODE,
    PROP_OFFSET_X,
    PROP_OFFSET_Y,
};

// The templates fix just the pixel format; that one side is half as wide as the other is expressed
// in transform_caps.
#define STEREO_PROCESSOR_CAPS GST_VIDEO_CAPS_MAKE("BGR")

static GstStaticPadTemplate sink_template =
    GST_STATIC_PAD_TEMPLATE("sink", GST_PAD_SINK, GST_PAD_ALWAYS, GST_STATIC_CAPS(STEREO_PROCESSOR_CAPS));
static GstStaticPadTemplate src_template =
    GST_STATIC_PAD_TEMPLATE("src", GST_PAD_SRC, GST_PAD_ALWAYS, GST_STATIC_CAPS(STEREO_PROCESSOR_CAPS));

// C++ state of the element, owned by its instance.
struct CStereoProcessorState
{
    // Guarded by the object lock: set from any thread.
    std::string m_sDevicePath;
    CStereoSettings m_settings;

    // Streaming thread only, between start and stop.
    std::string m_sRegisteredPath;
    // set_info calls Prepare with the agreed size before transform_frame calls Process.
    CStereoProcessor m_processor;
};

struct _TalwickStereoProcessor
{
    // GObject treats a pointer to the instance as a pointer to its parent, so this has to stay the
    // first member.
    GstVideoFilter m_parent;

    // Held by pointer because GObject allocates the instance as zeroed memory and runs no C++
    // constructors: init creates the state, finalize deletes it.
    CStereoProcessorState* m_pState;
};

G_DEFINE_TYPE(TalwickStereoProcessor, talwick_stereo_processor, GST_TYPE_VIDEO_FILTER);
// GST_RANK_NONE keeps automatic plugging from choosing the stage; it has to be made by name or
// type.
GST_ELEMENT_REGISTER_DEFINE(talwick_stereo_processor, kStereoProcessorFactoryName, GST_RANK_NONE,
                            TALWICK_TYPE_STEREO_PROCESSOR);

static void talwick_stereo_processor_set_property(GObject* object, guint prop_id, const GValue* value,
                                                  GParamSpec* pspec);
static void talwick_stereo_processor_get_property(GObject* object, guint prop_id, GValue* value,
                                                  GParamSpec* pspec);

// The width the other side of the stage has for a width on this side: half going out of the
// stage, twice coming into it. False when nothing fits.
static bool talwick_stereo_processor_scale_width(gint nWidth, bool bOutgoing, gint* pnScaled)
{
    // Integer division drops an odd last column: 641 gives 320. A width of 1 gives 0, which is
    // refused.
    if (bOutgoing) {
        *pnScaled = nWidth / 2;
        return *pnScaled >= 1;
    }
    // Doubling a width above G_MAXINT / 2 would overflow a gint.
    if (nWidth > G_MAXINT / 2)
        return false;
    *pnScaled = nWidth * 2;
    return true;
}

// The "width" field of caps on one side mapped to the other side: a number, a range or a list.
static bool talwick_stereo_processor_scale_width_value(const GValue* pWidth, bool bOutgoing, GValue* pScaled)
{
    // pScaled must come in as G_VALUE_INIT. It holds a value just when the result is true, so a
    // caller has nothing to unset after false.
    if (G_VALUE_HOLDS_INT(pWidth)) {
        gint nScaled = 0;
        if (!talwick_stereo_processor_scale_width(g_value_get_int(pWidth), bOutgoing, &nScaled))
            return false;
        g_value_init(pScaled, G_TYPE_INT);
        g_value_set_int(pScaled, nScaled);
        return true;
    }
    if (GST_VALUE_HOLDS_INT_RANGE(pWidth)) {
        gint nMin = gst_value_get_int_range_min(pWidth);
        gint nMax = gst_value_get_int_range_max(pWidth);
        if (bOutgoing) {
            // Halving both ends is enough: [640, 1281] becomes [320, 640]. A lower end of 1 halves
            // to 0 and is raised to 1, the smallest usable width.
            nMin = MAX(nMin / 2, 1);
            nMax /= 2;
        } else {
            // If even the lower end cannot be doubled, no width in the range has a counterpart.
            if (nMin > G_MAXINT / 2)
                return false;
            nMin *= 2;
            // An upper end too large to double is cut to G_MAXINT, so [1, G_MAXINT] becomes [2,
            // G_MAXINT] instead of overflowing.
            nMax = nMax > G_MAXINT / 2 ? G_MAXINT : nMax * 2;
        }
        // Going out, [0, 1] ends up here: the lower end is raised to 1 while the upper end halves
        // to 0.
        if (nMax < nMin)
            return false;
        // GStreamer's int range needs its start below its end, so a range that shrinks to one
        // width is stored as a plain int: [2, 3] halves to 1 at both ends.
        if (nMin == nMax) {
            g_value_init(pScaled, G_TYPE_INT);
            g_value_set_int(pScaled, nMin);
        } else {
            g_value_init(pScaled, GST_TYPE_INT_RANGE);
            gst_value_set_int_range(pScaled, nMin, nMax);
        }
        return true;
    }
    if (GST_VALUE_HOLDS_LIST(pWidth)) {
        g_value_init(pScaled, GST_TYPE_LIST);
        // Items are mapped by recursion, so a list may mix numbers and ranges. Those without a
        // counterpart are dropped: going out, {1, 640} leaves {320}. Equal results are not merged,
        // so {640, 641} gives 320 twice.
        for (guint i = 0; i < gst_value_list_get_size(pWidth); ++i) {
            GValue item = G_VALUE_INIT;
            if (talwick_stereo_processor_scale_width_value(gst_value_list_get_value(pWidth, i), bOutgoing, &item))
                gst_value_list_append_and_take_value(pScaled, &item);
        }
        if (gst_value_list_get_size(pScaled) > 0)
            return true;
        // A list with no entries would match no width, so it counts as nothing fitting, and
        // pScaled goes back to its empty state.
        g_value_unset(pScaled);
        return false;
    }
    return false;
}

// Answers what the opposite pad can carry for the given caps. Each structure is copied and its
// width replaced, while format, height, frame rate and other fields stay as they are. The caller
// owns the returned reference; caps and filter are only read.
static GstCaps* talwick_stereo_processor_transform_caps(GstBaseTransform* trans, GstPadDirection direction,
                                                        GstCaps* caps, GstCaps* filter)
{
    // The direction names the pad the caps belong to, so sink caps are mapped towards the source
    // pad, where the width halves.
    const bool bOutgoing = direction == GST_PAD_SINK;
    GstCaps* pResult = nullptr;
    // ANY caps hold no structures, so the loop below would turn them into empty caps, which match
    // nothing.
    if (gst_caps_is_any(caps)) {
        pResult = gst_caps_ref(caps);
    } else {
        pResult = gst_caps_new_empty();
        for (guint i = 0; i < gst_caps_get_size(caps); ++i) {
            GstStructure* pStructure = gst_structure_copy(gst_caps_get_structure(caps, i));
            const GValue* pWidth = gst_structure_get_value(pStructure, "width");
            // A structure without a width sets no limit on it and is taken over unchanged.
            if (pWidth != nullptr) {
                GValue scaled = G_VALUE_INIT;
                if (!talwick_stereo_processor_scale_width_value(pWidth, bOutgoing, &scaled)) {
                    // Until it is appended the copy belongs to this function, so it is freed
                    // before being skipped. If all are skipped, the result is empty and
                    // negotiation finds no match.
                    gst_structure_free(pStructure);
                    continue;
                }
                gst_structure_take_value(pStructure, "width", &scaled);
            }
            // The call takes ownership of the structure and of the features. The features still
            // belong to the source caps, hence the copy; dropping them would lose memory
            // requirements that came with the structure.
            gst_caps_append_structure_full(pResult, pStructure, gst_caps_features_copy(gst_caps_get_features(caps, i)));
        }
    }
    if (filter != nullptr) {
        // INTERSECT_FIRST keeps the order of the filter's structures, so the preference of the
        // side that asks comes first.
        GstCaps* pFiltered = gst_caps_intersect_full(filter, pResult, GST_CAPS_INTERSECT_FIRST);
        gst_caps_unref(pResult);
        pResult = pFiltered;
    }
    GST_DEBUG_OBJECT(trans, "%s %" GST_PTR_FORMAT " -> %" GST_PTR_FORMAT, bOutgoing ? "out" : "in", caps, pResult);
    return pResult;
}

static gboolean talwick_stereo_processor_start(GstBaseTransform* trans)
{
    auto* self = TALWICK_STEREO_PROCESSOR(trans);
    CStereoProcessorState& state = *self->m_pState;
    GST_OBJECT_LOCK(self);
    // Kept apart from m_sDevicePath so that stop unregisters under the same path even if the
    // property has changed meanwhile.
    state.m_sRegisteredPath = state.m_sDevicePath;
    // The lock is released before Register because setting the kept values leads into
    // set_property, which takes this same non-recursive lock and would deadlock.
    GST_OBJECT_UNLOCK(self);
    // The store sets the camera's kept values on the stage at once.
    if (!state.m_sRegisteredPath.empty())
        CStereoCameraStore::Instance().Register(state.m_sRegisteredPath, GST_ELEMENT(self));
    return TRUE;
}

static gboolean talwick_stereo_processor_stop(GstBaseTransform* trans)
{
    auto* self = TALWICK_STEREO_PROCESSOR(trans);
    CStereoProcessorState& state = *self->m_pState;
    // An empty path means start registered nothing.
    if (!state.m_sRegisteredPath.empty())
        CStereoCameraStore::Instance().Unregister(state.m_sRegisteredPath, GST_ELEMENT(self));
    // Marks the stage as unregistered; the next start takes the path that is current then.
    state.m_sRegisteredPath.clear();
    return TRUE;
}

static gboolean talwick_stereo_processor_set_info(GstVideoFilter* filter, GstCaps* /*incaps*/, GstVideoInfo* in_info,
                                                  GstCaps* /*outcaps*/, GstVideoInfo* out_info)
{
    auto* self = TALWICK_STEREO_PROCESSOR(filter);
    const int nInputWidth = GST_VIDEO_INFO_WIDTH(in_info);
    const int nHeight = GST_VIDEO_INFO_HEIGHT(in_info);
    // Process gets no output size, so an output of another size has to be refused here. An input
    // of 1281x480 needs an output of 640x480.
    if (GST_VIDEO_INFO_WIDTH(out_info) != nInputWidth / 2 || GST_VIDEO_INFO_HEIGHT(out_info) != nHeight)
        goto size_mismatch;
    self->m_pState->m_processor.Prepare(nInputWidth, nHeight);
    return TRUE;

size_mismatch:
    GST_ERROR_OBJECT(self, "output %dx%d is not one eye of input %dx%d", GST_VIDEO_INFO_WIDTH(out_info),
                     GST_VIDEO_INFO_HEIGHT(out_info), nInputWidth, nHeight);
    return FALSE;
}

static GstFlowReturn talwick_stereo_processor_transform_frame(GstVideoFilter* filter, GstVideoFrame* in_frame,
                                                              GstVideoFrame* out_frame)
{
    auto* self = TALWICK_STEREO_PROCESSOR(filter);
    CStereoProcessorState& state = *self->m_pState;
    // One copy gives the whole frame a consistent set of settings, and property calls need not
    // wait while pixels are processed.
    GST_OBJECT_LOCK(self);
    const CStereoSettings settings = state.m_settings;
    GST_OBJECT_UNLOCK(self);

    // BGR is a packed format, so plane 0 holds the whole picture. The strides are passed on
    // because rows may be padded: by default GStreamer gives a row of 321 pixels 964 bytes, not
    // 963.
    state.m_processor.Process(settings, static_cast<const uint8_t*>(GST_VIDEO_FRAME_PLANE_DATA(in_frame, 0)),
                              GST_VIDEO_FRAME_PLANE_STRIDE(in_frame, 0),
                              static_cast<uint8_t*>(GST_VIDEO_FRAME_PLANE_DATA(out_frame, 0)),
                              GST_VIDEO_FRAME_PLANE_STRIDE(out_frame, 0));
    return GST_FLOW_OK;
}

static void talwick_stereo_processor_finalize(GObject* object)
{
    delete TALWICK_STEREO_PROCESSOR(object)->m_pState;
    // Chaining up lets the parent classes release their own resources.
    G_OBJECT_CLASS(talwick_stereo_processor_parent_class)->finalize(object);
}

static void talwick_stereo_processor_class_init(TalwickStereoProcessorClass* klass)
{
    auto* gobject_class = G_OBJECT_CLASS(klass);
    auto* element_class = GST_ELEMENT_CLASS(klass);
    auto* trans_class = GST_BASE_TRANSFORM_CLASS(klass);
    auto* filter_class = GST_VIDEO_FILTER_CLASS(klass);
    // GObject does not apply these defaults to a new instance. Taking them from CStereoSettings
    // keeps the advertised defaults equal to the values init really starts with.
    const CStereoSettings defaults;
    // Settings change while the camera runs.
    const auto live = static_cast<GParamFlags>(G_PARAM_READWRITE | G_PARAM_STATIC_STRINGS | GST_PARAM_MUTABLE_PLAYING);

    // Here rather than at registration: the camera's bin makes the stage by type.
    GST_DEBUG_CATEGORY_INIT(talwick_stereo_processor_debug, "talwickstereoprocessor", 0, "stereo camera stage");

    gobject_class->set_property = talwick_stereo_processor_set_property;
    gobject_class->get_property = talwick_stereo_processor_get_property;
    gobject_class->finalize = talwick_stereo_processor_finalize;

    // The path is read in start, so a change made while the stage runs counts from the next start.
    g_object_class_install_property(
        gobject_class, PROP_DEVICE_PATH,
        g_param_spec_string("device-path", "Device path",
                            "Identity of the stereo camera in front of the stage; empty for none", "",
                            static_cast<GParamFlags>(G_PARAM_READWRITE | G_PARAM_STATIC_STRINGS |
                                                     GST_PARAM_MUTABLE_READY)));
    g_object_class_install_property(
        gobject_class, PROP_ENABLE,
        g_param_spec_boolean("enable", "Enable", "Stereo output on; off shows the left eye", defaults.bEnable, live));
    g_object_class_install_property(
        gobject_class, PROP_SWAP_EYES,
        g_param_spec_boolean("swap-eyes", "Swap eyes", "Exchange the left and right halves of the frame",
                             defaults.bSwapEyes, live));
    // GObject rejects a number outside the declared range with a warning, so set_property stores
    // it without a check of its own. The same goes for the offsets.
    g_object_class_install_property(
        gobject_class, PROP_COLOUR,
        g_param_spec_int("colour", "Colour pair",
                         "Anaglyph colours: 0 red-cyan, 1 red-green, 2 red-blue, 3 green-magenta, 4 yellow-blue", 0,
                         kStereoColourCount - 1, defaults.nColour, live));
    g_object_class_install_property(
        gobject_class, PROP_MODE,
        g_param_spec_int("mode", "Mode", "Output: 2 polarised (line by line), 3 anaglyph, others the left eye",
                         G_MININT, G_MAXINT, defaults.nMode, live));
    g_object_class_install_property(
        gobject_class, PROP_OFFSET_X,
        g_param_spec_int("offset-x", "Offset x", "Right eye moved right by this many pixels", -kMaxStereoOffset,
                         kMaxStereoOffset, defaults.nOffsetX, live));
    g_object_class_install_property(
        gobject_class, PROP_OFFSET_Y,
        g_param_spec_int("offset-y", "Offset y", "Right eye moved up by this many pixels", -kMaxStereoOffset,
                         kMaxStereoOffset, defaults.nOffsetY, live));

    gst_element_class_set_static_metadata(element_class, "Stereo camera stage", "Filter/Effect/Video",
                                          "Turns a side-by-side stereo pair into anaglyph or polarised output",
                                          "Talwick");
    gst_element_class_add_static_pad_template(element_class, &sink_template);
    gst_element_class_add_static_pad_template(element_class, &src_template);

    // GstVideoFilter works out buffer sizes from the caps of each pad, so mapping the width here
    // is enough to get the smaller output buffers.
    trans_class->transform_caps = GST_DEBUG_FUNCPTR(talwick_stereo_processor_transform_caps);
    trans_class->start = GST_DEBUG_FUNCPTR(talwick_stereo_processor_start);
    trans_class->stop = GST_DEBUG_FUNCPTR(talwick_stereo_processor_stop);
    trans_class->passthrough_on_same_caps = FALSE;
    filter_class->set_info = GST_DEBUG_FUNCPTR(talwick_stereo_processor_set_info);
    filter_class->transform_frame = GST_DEBUG_FUNCPTR(talwick_stereo_processor_transform_frame);
}

static void talwick_stereo_processor_init(TalwickStereoProcessor* self)
{
    // Runs before a property can be set, so the accessors can rely on the state being there.
    self->m_pState = new CStereoProcessorState();
}

static void talwick_stereo_processor_set_property(GObject* object, guint prop_id, const GValue* value,
                                                  GParamSpec* pspec)
{
    auto* self = TALWICK_STEREO_PROCESSOR(object);
    CStereoProcessorState& state = *self->m_pState;
    GST_OBJECT_LOCK(self);
    switch (prop_id) {
    case PROP_DEVICE_PATH: {
        const gchar* pszPath = g_value_get_string(value);
        // The string belongs to the GValue, so it is copied. A null path is stored as empty, which
        // means no camera.
        state.m_sDevicePath = pszPath != nullptr ? pszPath : "";
        break;
    }
    case PROP_ENABLE:
        state.m_settings.bEnable = g_value_get_boolean(value) != FALSE;
        break;
    case PROP_SWAP_EYES:
        state.m_settings.bSwapEyes = g_value_get_boolean(value) != FALSE;
        break;
    case PROP_COLOUR:
        state.m_settings.nColour = g_value_get_int(value);
        break;
    case PROP_MODE:
        state.m_settings.nMode = g_value_get_int(value);
        break;
    case PROP_OFFSET_X:
        state.m_settings.nOffsetX = g_value_get_int(value);
        break;
    case PROP_OFFSET_Y:
        state.m_settings.nOffsetY = g_value_get_int(value);
        break;
    default:
        G_OBJECT_WARN_INVALID_PROPERTY_ID(object, prop_id, pspec);
        break;
    }
    GST_OBJECT_UNLOCK(self);
}

static void talwick_stereo_processor_get_property(GObject* object, guint prop_id, GValue* value, GParamSpec* pspec)
{
    auto* self = TALWICK_STEREO_PROCESSOR(object);
    const CStereoProcessorState& state = *self->m_pState;
    GST_OBJECT_LOCK(self);
    switch (prop_id) {
    case PROP_DEVICE_PATH:
        // g_value_set_string makes its own copy, so the result stays valid after the lock is
        // released and the path changes.
        g_value_set_string(value, state.m_sDevicePath.c_str());
        break;
    case PROP_ENABLE:
        g_value_set_boolean(value, state.m_settings.bEnable);
        break;
    case PROP_SWAP_EYES:
        g_value_set_boolean(value, state.m_settings.bSwapEyes);
        break;
    case PROP_COLOUR:
        g_value_set_int(value, state.m_settings.nColour);
        break;
    case PROP_MODE:
        g_value_set_int(value, state.m_settings.nMode);
        break;
    case PROP_OFFSET_X:
        g_value_set_int(value, state.m_settings.nOffsetX);
        break;
    case PROP_OFFSET_Y:
        g_value_set_int(value, state.m_settings.nOffsetY);
        break;
    default:
        G_OBJECT_WARN_INVALID_PROPERTY_ID(object, prop_id, pspec);
        break;
    }
    GST_OBJECT_UNLOCK(self);
}
