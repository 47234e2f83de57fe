// The threshold filter element: copies nothing it need not copy, processes each BGR frame with
// ProcessFrame under one copy of the settings, and offers the settings through action signals.
#include "ThresholdFilter.h"

#include "FrameProcessing.h"
#include "LevelTableMeta.h"
#include "ThresholdControlContract.h"

#include <gst/video/video.h>

#include <new>

GST_DEBUG_CATEGORY_STATIC(c_threshold_filter_debug);
#define GST_CAT_DEFAULT c_threshold_filter_debug

// Every new element starts with these settings.
constexpr ThresholdSettings DefaultSettings{};

// GObject keeps property id 0 for itself, so PROP_0 only fills that place and the real ids start
// at 1.
enum
{
    PROP_0,
    PROP_RESERVED,
    PROP_MODE,
    PROP_INSET_OFFSET_X,
    PROP_INSET_OFFSET_Y,
    PROP_INSET_ENABLED,
    PROP_INVERT,
    PROP_OUTPUT_TABLE,
};

// The settings exist twice: m_settings and m_bOutputTable belong to the lock, while their frame
// copies are written before each frame and then read without locking. A control call in the middle
// of a frame therefore takes effect from the next one.
struct _CThresholdFilter
{
    GstVideoFilter parent;

    GMutex m_settingsLock;             // guards m_settings and nothing else
    ThresholdSettings m_settings;      // changed by the control signals from any thread
    ThresholdSettings m_frameSettings; // streaming thread only: the copy for the frame in hand
    gboolean m_bOutputTable;           // guarded by m_settingsLock: the table instead of the pixels
    gboolean m_bFrameOutputTable;      // streaming thread only: the copy for the frame in hand
    // Holds its own reference, taken and dropped through gst_caps_replace; non-NULL also means
    // that a format has been accepted since the last stop.
    GstCaps* m_pCaps;                  // the input caps in force; NULL while stopped
};

static GstStaticPadTemplate sink_template = GST_STATIC_PAD_TEMPLATE(
    "sink", GST_PAD_SINK, GST_PAD_ALWAYS, GST_STATIC_CAPS(GST_VIDEO_CAPS_MAKE("BGR")));

static GstStaticPadTemplate src_template = GST_STATIC_PAD_TEMPLATE(
    "src", GST_PAD_SRC, GST_PAD_ALWAYS, GST_STATIC_CAPS(GST_VIDEO_CAPS_MAKE("BGR")));

// G_DEFINE_TYPE declares a variable of the left-hand name; the alias turns it into parent_class,
// which finalize uses, so it has to stand before the macro.
#define c_threshold_filter_parent_class parent_class
G_DEFINE_TYPE(CThresholdFilter, c_threshold_filter, GST_TYPE_VIDEO_FILTER)
GST_ELEMENT_REGISTER_DEFINE(quillonthreshold, ThresholdFactoryName, GST_RANK_NONE,
                            C_TYPE_THRESHOLD_FILTER)

static ThresholdSettings TakeSettings(CThresholdFilter* self)
{
    // The locker unlocks when it goes out of scope, after the return value has been copied, so the
    // caller gets six values that belong together.
    g_autoptr(GMutexLocker) locker = g_mutex_locker_new(&self->m_settingsLock);
    return self->m_settings;
}

static gboolean IsPlaying(CThresholdFilter* self)
{
    // The state field is guarded by the element's object lock, not by m_settingsLock. The answer
    // can be out of date as soon as the lock is released.
    GST_OBJECT_LOCK(self);
    const gboolean playing = GST_STATE(self) == GST_STATE_PLAYING;
    GST_OBJECT_UNLOCK(self);
    return playing;
}

// Action signal handlers: each holds the settings lock for its whole body.

static gint c_threshold_filter_set_reserved(CThresholdFilter* self, gint value)
{
    g_autoptr(GMutexLocker) locker = g_mutex_locker_new(&self->m_settingsLock);
    self->m_settings.reserved = value;
    return ThresholdResultOk;
}

static gint c_threshold_filter_set_mode(CThresholdFilter* self, gint mode)
{
    g_autoptr(GMutexLocker) locker = g_mutex_locker_new(&self->m_settingsLock);
    // The same limits are declared for the "mode" property: 2 is stored, while 3 or -1 returns 157
    // and leaves the earlier mode in force.
    if (mode < 0 || mode > 2)
        return ThresholdResultModeRefused;
    self->m_settings.mode = mode;
    return ThresholdResultOk;
}

static gint c_threshold_filter_set_inset_offset(CThresholdFilter* self, gint x, gint y)
{
    // Both offsets change under one lock, so no frame is drawn with the new x and the old y.
    g_autoptr(GMutexLocker) locker = g_mutex_locker_new(&self->m_settingsLock);
    self->m_settings.insetOffsetX = x;
    self->m_settings.insetOffsetY = y;
    return ThresholdResultOk;
}

static gint c_threshold_filter_set_inset_enabled(CThresholdFilter* self, gint enable)
{
    g_autoptr(GMutexLocker) locker = g_mutex_locker_new(&self->m_settingsLock);
    // Stored as given, without reducing it to 0 or 1; before_transform and transform_frame_ip
    // compare it with 0, so -1 switches the inset on just as 1 does.
    self->m_settings.insetEnabled = enable;
    return ThresholdResultOk;
}

static gint c_threshold_filter_set_invert(CThresholdFilter* self, gint invert)
{
    g_autoptr(GMutexLocker) locker = g_mutex_locker_new(&self->m_settingsLock);
    self->m_settings.invert = invert;
    return ThresholdResultOk;
}

// A format is taken while none is in force, and again after a stop; a different one arriving
// while frames flow (PLAYING) is refused.
static gboolean c_threshold_filter_set_info(GstVideoFilter* filter, GstCaps* incaps,
                                            GstVideoInfo*, GstCaps*, GstVideoInfo*)
{
    CThresholdFilter* self = C_THRESHOLD_FILTER(filter);
    // The state is asked for only when a format is in force and the new one differs. Going from
    // 640x480 to 800x600 is refused in PLAYING but accepted in PAUSED, and repeating 640x480 is
    // accepted in either.
    if (self->m_pCaps != nullptr && !gst_caps_is_equal(self->m_pCaps, incaps) && IsPlaying(self))
        goto change_refused;
    // Takes a reference to the new caps and drops the one to the old, so the caller's reference is
    // left alone.
    gst_caps_replace(&self->m_pCaps, incaps);
    return TRUE;

change_refused:
    GST_WARNING_OBJECT(self, "refused %" GST_PTR_FORMAT " while playing %" GST_PTR_FORMAT, incaps,
                       self->m_pCaps);
    // FALSE makes the negotiation fail; m_pCaps still holds the earlier format, so later attempts
    // are compared with that one.
    return FALSE;
}

// One copy of the settings for the coming frame. When they ask for nothing, the buffer goes
// on as it came, without a copy.
static void c_threshold_filter_before_transform(GstBaseTransform* trans, GstBuffer*)
{
    CThresholdFilter* self = C_THRESHOLD_FILTER(trans);
    {
        // The inner block ends the lock before the base class is called, so control calls wait
        // only for two small copies. Settings and table switch are taken together and match each
        // other for the whole frame.
        g_autoptr(GMutexLocker) locker = g_mutex_locker_new(&self->m_settingsLock);
        self->m_frameSettings = self->m_settings;
        self->m_bFrameOutputTable = self->m_bOutputTable;
    }
    // Decided anew for each buffer, so a mode change needs no renegotiation. Invert is left out
    // because it matters only in mode 1. With mode 0 and no inset the frame also goes on without a
    // table, even if output-table is on.
    gst_base_transform_set_passthrough(
        trans, self->m_frameSettings.mode == 0 && self->m_frameSettings.insetEnabled == 0);
}

// In place: the base class hands over the upstream buffer only when nobody else holds it, and
// a copy otherwise.
static GstFlowReturn c_threshold_filter_transform_frame_ip(GstVideoFilter* filter,
                                                           GstVideoFrame* frame)
{
    CThresholdFilter* self = C_THRESHOLD_FILTER(filter);
    const gint width = GST_VIDEO_INFO_WIDTH(&filter->in_info);
    const gint height = GST_VIDEO_INFO_HEIGHT(&filter->in_info);
    const gint stride = GST_VIDEO_FRAME_PLANE_STRIDE(frame, 0);
    auto* data = static_cast<uint8_t*>(GST_VIDEO_FRAME_PLANE_DATA(frame, 0));
    // Bytes from the first pixel to the end of the mapped memory. The plane may start inside the
    // map: with a map of 1000 bytes and a plane starting at byte 100, 900 remain.
    const gsize size = frame->map[0].size - (data - static_cast<uint8_t*>(frame->map[0].data));
    // ProcessFrame is given no stride, so it cannot learn of rows spaced differently from
    // RowStride; such frames must not reach it. The goto may not jump over an initialised variable
    // of the same scope, so new ones belong above it or in an inner block, as levels is.
    if (stride != RowStride(width, 24))
        goto unusual_stride;
    // The inset is drawn into the picture: with it the pixels are always processed here.
    if (self->m_bFrameOutputTable && self->m_frameSettings.insetEnabled == 0) {
        // Without the inset, only mode 1 or 2 gets this far, since mode 0 was made pass-through.
        // The level map is taken from the frame's own pixels, so each frame carries a table of its
        // own.
        const LevelTable levels = FrameLevelMap(data, width, height, stride);
        AttachLevelTable(frame->buffer, OutputTable(levels, ThresholdBlackLevel, self->m_frameSettings));
        return GST_FLOW_OK;
    }
    ProcessFrame(data, size, width, height, 24, self->m_frameSettings, RowOrder::TopDown);
    return GST_FLOW_OK;

unusual_stride:
    GST_WARNING_OBJECT(self, "rows %d bytes apart instead of %" G_GINT64_FORMAT
                       ", frame passed on unprocessed", stride, RowStride(width, 24));
    // An error result would end the stream, so an unusual layout costs only the processing of this
    // frame.
    return GST_FLOW_OK;
}

static gboolean c_threshold_filter_stop(GstBaseTransform* trans)
{
    CThresholdFilter* self = C_THRESHOLD_FILTER(trans);
    // Without this, the old caps would still be compared with the first format after a restart.
    gst_caps_replace(&self->m_pCaps, nullptr);
    return TRUE;
}

static void c_threshold_filter_get_property(GObject* object, guint id, GValue* value,
                                            GParamSpec* pspec)
{
    // The lock is already released again when the switch begins. That matters for output-table
    // below, which locks the same mutex: a GMutex is not recursive, and holding it here would
    // deadlock.
    const ThresholdSettings settings = TakeSettings(C_THRESHOLD_FILTER(object));
    switch (id) {
    case PROP_RESERVED:
        g_value_set_int(value, settings.reserved);
        break;
    case PROP_MODE:
        g_value_set_int(value, settings.mode);
        break;
    case PROP_INSET_OFFSET_X:
        g_value_set_int(value, settings.insetOffsetX);
        break;
    case PROP_INSET_OFFSET_Y:
        g_value_set_int(value, settings.insetOffsetY);
        break;
    case PROP_INSET_ENABLED:
        g_value_set_int(value, settings.insetEnabled);
        break;
    case PROP_INVERT:
        g_value_set_int(value, settings.invert);
        break;
    case PROP_OUTPUT_TABLE: {
        CThresholdFilter* self = C_THRESHOLD_FILTER(object);
        g_autoptr(GMutexLocker) locker = g_mutex_locker_new(&self->m_settingsLock);
        g_value_set_boolean(value, self->m_bOutputTable);
        break;
    }
    default:
        G_OBJECT_WARN_INVALID_PROPERTY_ID(object, id, pspec);
        break;
    }
}

static void c_threshold_filter_set_property(GObject* object, guint id, const GValue* value,
                                            GParamSpec* pspec)
{
    CThresholdFilter* self = C_THRESHOLD_FILTER(object);
    switch (id) {
    // The only writable property; the settings are installed as read-only, so GObject turns away
    // writes to them before this function is called. The new value counts from the next
    // before_transform.
    case PROP_OUTPUT_TABLE: {
        g_autoptr(GMutexLocker) locker = g_mutex_locker_new(&self->m_settingsLock);
        self->m_bOutputTable = g_value_get_boolean(value);
        break;
    }
    default:
        G_OBJECT_WARN_INVALID_PROPERTY_ID(object, id, pspec);
        break;
    }
}

static void c_threshold_filter_finalize(GObject* object)
{
    CThresholdFilter* self = C_THRESHOLD_FILTER(object);
    // Covers an element that is destroyed with caps still held; after a normal stop the pointer is
    // already NULL and nothing happens.
    gst_caps_replace(&self->m_pCaps, nullptr);
    g_mutex_clear(&self->m_settingsLock);
    // Chaining up comes last, because the parent's finalize ends the life of the instance whose
    // fields are released above. The settings are plain integers and need no destructor.
    G_OBJECT_CLASS(parent_class)->finalize(object);
}

// Read-only, because changes go through the signals, which can answer with a result code.
// G_PARAM_STATIC_STRINGS keeps the pointers instead of copying the text, so name and blurb must be
// string literals or live as long.
static void InstallSetting(GObjectClass* gobject_class, guint id, const char* name,
                           const char* blurb, gint minimum, gint maximum, gint initial)
{
    g_object_class_install_property(
        gobject_class, id,
        g_param_spec_int(name, name, blurb, minimum, maximum, initial,
                         static_cast<GParamFlags>(G_PARAM_READABLE | G_PARAM_STATIC_STRINGS)));
}

// The number of parameters comes from the pack itself: set-inset-offset passes G_TYPE_INT twice,
// giving a count of 2 followed by the two types. G_CALLBACK hides the handler's real signature
// from the compiler, so the types listed must match the handler's arguments after self, and it
// must return gint.
template <typename... Arguments>
static void InstallControl(GObjectClass* gobject_class, const char* name, GCallback handler,
                           Arguments... argumentTypes)
{
    // G_SIGNAL_ACTION lets outside code emit the signal by name as a call. With no accumulator and
    // no marshaller given, GLib uses its generic marshaller and hands the handler's return value
    // to the emitter.
    g_signal_new_class_handler(name, G_TYPE_FROM_CLASS(gobject_class),
                               static_cast<GSignalFlags>(G_SIGNAL_RUN_LAST | G_SIGNAL_ACTION),
                               handler, nullptr, nullptr, nullptr, G_TYPE_INT,
                               sizeof...(argumentTypes), argumentTypes...);
}

static void c_threshold_filter_class_init(CThresholdFilterClass* klass)
{
    GST_DEBUG_CATEGORY_INIT(c_threshold_filter_debug, "quillonthreshold", 0,
                            "Quillon threshold filter");

    GObjectClass* gobject_class = G_OBJECT_CLASS(klass);
    GstElementClass* element_class = GST_ELEMENT_CLASS(klass);
    GstBaseTransformClass* trans_class = GST_BASE_TRANSFORM_CLASS(klass);
    GstVideoFilterClass* filter_class = GST_VIDEO_FILTER_CLASS(klass);

    gobject_class->get_property = c_threshold_filter_get_property;
    gobject_class->set_property = c_threshold_filter_set_property;
    gobject_class->finalize = c_threshold_filter_finalize;

    // The initial values come from the same DefaultSettings that every instance is filled from, so
    // the declared defaults and the real ones cannot drift apart.
    InstallSetting(gobject_class, PROP_RESERVED, "reserved", "Stored for callers, read by nothing",
                   G_MININT, G_MAXINT, DefaultSettings.reserved);
    InstallSetting(gobject_class, PROP_MODE, "mode",
                   "0 unchanged, 1 black and white, 2 equalised grey", 0, 2, DefaultSettings.mode);
    InstallSetting(gobject_class, PROP_INSET_OFFSET_X, "inset-offset-x",
                   "Shift of the inset's source region to the left, in pixels", G_MININT,
                   G_MAXINT, DefaultSettings.insetOffsetX);
    InstallSetting(gobject_class, PROP_INSET_OFFSET_Y, "inset-offset-y",
                   "Shift of the inset's source region down, in rows", G_MININT, G_MAXINT,
                   DefaultSettings.insetOffsetY);
    InstallSetting(gobject_class, PROP_INSET_ENABLED, "inset-enabled",
                   "Non-zero: draw the magnified inset at the bottom-left", G_MININT, G_MAXINT,
                   DefaultSettings.insetEnabled);
    InstallSetting(gobject_class, PROP_INVERT, "invert",
                   "Non-zero: swap black and white in mode 1", G_MININT, G_MAXINT,
                   DefaultSettings.invert);

    g_object_class_install_property(
        gobject_class, PROP_OUTPUT_TABLE,
        g_param_spec_boolean("output-table", "output-table",
                             "Hand the frame on unchanged with its output table as a meta (not with the inset)",
                             FALSE,
                             static_cast<GParamFlags>(G_PARAM_READWRITE | G_PARAM_STATIC_STRINGS |
                                                      GST_PARAM_MUTABLE_PLAYING)));
    // Done once with the class, before any instance exists that could attach a table to a buffer.
    RegisterLevelTableMeta();

    InstallControl(gobject_class, ThresholdSignalSetReserved,
                   G_CALLBACK(c_threshold_filter_set_reserved), G_TYPE_INT);
    InstallControl(gobject_class, ThresholdSignalSetMode, G_CALLBACK(c_threshold_filter_set_mode),
                   G_TYPE_INT);
    InstallControl(gobject_class, ThresholdSignalSetInsetOffset,
                   G_CALLBACK(c_threshold_filter_set_inset_offset), G_TYPE_INT, G_TYPE_INT);
    InstallControl(gobject_class, ThresholdSignalSetInsetEnabled,
                   G_CALLBACK(c_threshold_filter_set_inset_enabled), G_TYPE_INT);
    InstallControl(gobject_class, ThresholdSignalSetInvert,
                   G_CALLBACK(c_threshold_filter_set_invert), G_TYPE_INT);

    gst_element_class_set_static_metadata(
        element_class, "Quillon Threshold RGB24 Filter", "Filter/Effect/Video",
        "Equalised black-and-white or grey picture with a magnified inset, for reading",
        "Talwick developers");
    gst_element_class_add_static_metadata(element_class, "class-name",
                                          "Riverive QuillonThresholdFilter");
    // The base transform's instance initialiser builds the pads from the class templates named
    // "sink" and "src", so both must be added here under those names.
    gst_element_class_add_static_pad_template(element_class, &sink_template);
    gst_element_class_add_static_pad_template(element_class, &src_template);

    trans_class->before_transform = c_threshold_filter_before_transform;
    trans_class->stop = c_threshold_filter_stop;
    // The base class default is TRUE, which would call the in-place function for pass-through
    // buffers as well; FALSE keeps them untouched.
    trans_class->transform_ip_on_passthrough = FALSE;
    filter_class->set_info = c_threshold_filter_set_info;
    // Only the in-place variant is set, with no transform_frame, which makes the base class work
    // on a single buffer instead of an input and an output.
    filter_class->transform_frame_ip = c_threshold_filter_transform_frame_ip;
}

static void c_threshold_filter_init(CThresholdFilter* self)
{
    g_mutex_init(&self->m_settingsLock);
    // GObject hands over zeroed memory and runs no C++ constructors, so the member initialisers
    // have to be applied by placement new; otherwise reserved would start at 0 instead of 1.
    new (&self->m_settings) ThresholdSettings(DefaultSettings);
    new (&self->m_frameSettings) ThresholdSettings(DefaultSettings);
    self->m_bOutputTable = FALSE;
    self->m_bFrameOutputTable = FALSE;
    self->m_pCaps = nullptr;
    // Matches the default settings, mode 0 without inset, until before_transform decides for the
    // first buffer.
    gst_base_transform_set_passthrough(GST_BASE_TRANSFORM(self), TRUE);
}
