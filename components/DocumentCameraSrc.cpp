/*
 * Produces a live video stream from a still page. Start connects to the virtual camera and fetches
 * the shared page, set_caps renders it once at the negotiated size, and fill copies that picture
 * into each buffer, draws a moving line over it and stamps it with a running time. Brightness and
 * contrast go into a cached copy that is rebuilt only when they change. The property values and
 * the frame duration are shared between threads under the object lock. A derived class can supply
 * another picture through render_picture.
 */
#include "DocumentCameraSrc.h"

#include "DocumentPage.h"
#include "GstOwners.h"
#include "ToneCurve.h"
#include "VirtualCameraFormat.h"
#include "VirtualDeviceNames.h"
#include "VirtualDeviceRegistry.h"

#include <gst/video/video.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

GST_DEBUG_CATEGORY_STATIC(talwick_document_camera_src_debug);
#define GST_CAT_DEFAULT talwick_document_camera_src_debug

// The reading line sweeps the frame once in this many frames.
static constexpr int kReadingLinePeriod = 240;

// GObject reserves property id 0, so the real ids start at 1.
enum
{
    PROP_0,
    PROP_DEVICE_PATH,
    PROP_BRIGHTNESS,
    PROP_CONTRAST,
};

// Up to the 4K of large document-camera sensors, so that the whole chain can be tried at that
// size; a camera is opened at 1080p unless 4K is chosen.
#define DOCUMENT_CAMERA_CAPS                                                                                          \
    VIRTUAL_CAMERA_FORMAT(640, 480) "; " VIRTUAL_CAMERA_FORMAT(1280, 720) "; " VIRTUAL_CAMERA_FORMAT(1920, 1080)   \
    "; " VIRTUAL_CAMERA_FORMAT(3840, 2160)

static GstStaticPadTemplate src_template =
    GST_STATIC_PAD_TEMPLATE("src", GST_PAD_SRC, GST_PAD_ALWAYS, GST_STATIC_CAPS(DOCUMENT_CAMERA_CAPS));

// C++ state of the element, owned by its instance.
struct CDocumentCameraState
{
    // Guarded by the object lock: set from any thread.
    std::string m_sDevicePath = kDocumentCameraPath;
    // Both tone settings take effect on the next frame, when fill asks for the picture and finds
    // them changed.
    int m_nBrightness = CToneCurve::kDefaultBrightness;
    int m_nContrast = CToneCurve::kDefaultContrast;
    GstClockTime m_tFrame = GST_CLOCK_TIME_NONE; // duration of one frame once negotiated

    // Streaming thread only, between start and stop.
    std::string m_sOpenedPath;
    // Asked before each frame; a lost link stays lost, so fill ends the stream with an error.
    std::shared_ptr<CCameraConnection> m_pConnection;
    std::shared_ptr<const CDocumentPage> m_pPage;
    GstVideoInfo m_info;
    std::vector<uint8_t> m_frame;    // the page at the negotiated size
    std::vector<uint8_t> m_adjusted; // m_frame through m_toneCurve when that changes anything
    CToneCurve m_toneCurve;
    // False forces the curve and the adjusted picture to be made again even with unchanged
    // settings; set_caps clears it because m_frame has been replaced.
    bool m_bToneCurveSet = false;
    int m_nCurveBrightness = 0;
    int m_nCurveContrast = 0;
    // Running time the next frame will carry; none until the first frame after start.
    GstClockTime m_tNext = GST_CLOCK_TIME_NONE;
};

// Holds only a pointer: GObject hands out zeroed memory and runs no C++ constructors, so the
// strings and vectors live in an object created in init and deleted in finalize.
struct TalwickDocumentCameraSrcPrivate
{
    CDocumentCameraState* m_pState;
};

G_DEFINE_TYPE_WITH_PRIVATE(TalwickDocumentCameraSrc, talwick_document_camera_src, GST_TYPE_PUSH_SRC);
// Rank none keeps automatic element selection from picking this source; it has to be created by
// name.
GST_ELEMENT_REGISTER_DEFINE(talwick_document_camera_src, kDocumentCameraSrcFactoryName, GST_RANK_NONE,
                            TALWICK_TYPE_DOCUMENT_CAMERA_SRC);

static CDocumentCameraState& talwick_document_camera_src_state(TalwickDocumentCameraSrc* self)
{
    return *static_cast<TalwickDocumentCameraSrcPrivate*>(talwick_document_camera_src_get_instance_private(self))
                ->m_pState;
}

static void talwick_document_camera_src_set_property(GObject* object, guint prop_id, const GValue* value,
                                                     GParamSpec* pspec);
static void talwick_document_camera_src_get_property(GObject* object, guint prop_id, GValue* value,
                                                     GParamSpec* pspec);

// The caller owns the returned reference and has to unref it.
GstCaps* DocumentCameraCaps()
{
    return gst_static_caps_get(&src_template.static_caps);
}

// Rebuilds the adjusted picture when brightness or contrast changed; returns the picture to show.
static const std::vector<uint8_t>& talwick_document_camera_src_picture(TalwickDocumentCameraSrc* self)
{
    CDocumentCameraState& state = talwick_document_camera_src_state(self);
    // The lock covers only the two copies; the pixel work below runs outside it, so a property
    // setter never waits for a whole picture.
    GST_OBJECT_LOCK(self);
    const int nBrightness = state.m_nBrightness;
    const int nContrast = state.m_nContrast;
    GST_OBJECT_UNLOCK(self);

    if (!state.m_bToneCurveSet || nBrightness != state.m_nCurveBrightness || nContrast != state.m_nCurveContrast) {
        state.m_toneCurve.Set(nBrightness, nContrast);
        state.m_nCurveBrightness = nBrightness;
        state.m_nCurveContrast = nContrast;
        state.m_bToneCurveSet = true;
        // An identity curve changes no pixel, so the work is skipped and m_adjusted may stay stale
        // or empty; the return below picks m_frame then.
        if (!state.m_toneCurve.IsIdentity()) {
            state.m_adjusted.resize(state.m_frame.size());
            state.m_toneCurve.Apply(state.m_frame.data(), state.m_adjusted.data(), state.m_frame.size());
        }
    }
    // The reference points into the state and is good only until the next call, set_caps or stop.
    return state.m_toneCurve.IsIdentity() ? state.m_frame : state.m_adjusted;
}

// Running time of the next frame. Frames follow each other at the frame rate; when the
// pipeline fell behind by more than a frame, the missed ones are skipped, as a camera drops them.
static GstClockTime talwick_document_camera_src_next_time(TalwickDocumentCameraSrc* self, GstClockTime tFrame)
{
    CDocumentCameraState& state = talwick_document_camera_src_state(self);
    GstClockTime tNow = GST_CLOCK_TIME_NONE;
    // Null when the element has no clock; the times then start at 0 and advance by one frame
    // duration each.
    const CGstObjectPtr<GstClock> pClock(gst_element_get_clock(GST_ELEMENT(self)));
    if (pClock != nullptr) {
        const GstClockTime tClock = gst_clock_get_time(pClock.get());
        const GstClockTime tBase = gst_element_get_base_time(GST_ELEMENT(self));
        // Clock times are unsigned: a clock still short of the base time would wrap to a huge
        // running time, so tNow stays unset instead.
        if (tClock >= tBase)
            tNow = tClock - tBase;
    }

    // The first frame takes the current running time. Later, with 33 ms frames and 100 ms due
    // next, a pipeline at 120 ms still gets 100 and then 133. At 140 ms it is more than a frame
    // late, so this frame gets 140 and the next 173.
    if (!GST_CLOCK_TIME_IS_VALID(state.m_tNext))
        state.m_tNext = GST_CLOCK_TIME_IS_VALID(tNow) ? tNow : 0;
    else if (GST_CLOCK_TIME_IS_VALID(tNow) && tNow > state.m_tNext + tFrame)
        state.m_tNext = tNow;
    const GstClockTime tThis = state.m_tNext;
    state.m_tNext += tFrame;
    return tThis;
}

// A thin red line that slowly moves down the page, so that the picture is visibly live.
static void talwick_document_camera_src_draw_reading_line(GstVideoFrame* frame, guint64 nFrameIndex)
{
    const int nWidth = GST_VIDEO_FRAME_WIDTH(frame);
    const int nHeight = GST_VIDEO_FRAME_HEIGHT(frame);
    const int nThickness = std::max(2, nHeight / 240);
    // The top edge travels the height less the thickness, so the line stays inside the frame. With
    // 1080 rows and thickness 4, index 120 gives 120 * 1076 / 240 = 538; index 239 gives 1071, so
    // the line ends on row 1074.
    const int nTop = static_cast<int>((nFrameIndex % kReadingLinePeriod) * (nHeight - nThickness) / kReadingLinePeriod);
    for (int y = nTop; y < nTop + nThickness; ++y) {
        auto* p = static_cast<uint8_t*>(GST_VIDEO_FRAME_PLANE_DATA(frame, 0)) + y * GST_VIDEO_FRAME_PLANE_STRIDE(frame, 0);
        for (int x = 0; x < nWidth; ++x, p += 3) {
            // Two bytes are dimmed and the third lifted to between 200 and 251, so the print shows
            // faintly through the line and no value passes 255.
            p[0] = static_cast<uint8_t>(p[0] / 4);
            p[1] = static_cast<uint8_t>(p[1] / 4);
            p[2] = static_cast<uint8_t>(200 + p[2] / 5);
        }
    }
}

static gboolean talwick_document_camera_src_start(GstBaseSrc* bsrc)
{
    auto* self = TALWICK_DOCUMENT_CAMERA_SRC(bsrc);
    CDocumentCameraState& state = talwick_document_camera_src_state(self);
    // Declared ahead of the first goto, since C++ forbids a jump past an initialisation into the
    // same scope.
    std::shared_ptr<CCameraConnection> pConnection;
    std::shared_ptr<const CDocumentPage> pPage;
    CVirtualDeviceRegistry::EConnectResult eResult;

    GST_OBJECT_LOCK(self);
    // The run works with a copy: a path set later counts from the next start, and error messages
    // name the device this run tried to open.
    state.m_sOpenedPath = state.m_sDevicePath;
    GST_OBJECT_UNLOCK(self);

    eResult = CVirtualDeviceRegistry::Instance().Connect(state.m_sOpenedPath, &pConnection);
    if (eResult == CVirtualDeviceRegistry::EConnectResult::NotPlugged)
        goto not_plugged;
    if (eResult == CVirtualDeviceRegistry::EConnectResult::Failed)
        goto failed;
    pPage = CDocumentPage::Shared();
    if (pPage == nullptr)
        goto no_page;

    // The state takes over the connection and page only after everything has succeeded; on a
    // failed start the locals release them.
    state.m_pConnection = std::move(pConnection);
    state.m_pPage = std::move(pPage);
    state.m_tNext = GST_CLOCK_TIME_NONE;
    state.m_bToneCurveSet = false;
    return TRUE;

not_plugged:
    GST_ELEMENT_ERROR(self, RESOURCE, NOT_FOUND, ("Cannot identify device '%s'.", state.m_sOpenedPath.c_str()),
                      ("no virtual camera is plugged in at this path"));
    return FALSE;
failed:
    GST_ELEMENT_ERROR(self, RESOURCE, OPEN_READ,
                      ("Could not open device '%s' for reading.", state.m_sOpenedPath.c_str()),
                      ("the virtual camera has failed"));
    return FALSE;
no_page:
    GST_ELEMENT_ERROR(self, RESOURCE, NOT_FOUND, ("The page picture '%s' is missing.", CDocumentPage::kFileName),
                      ("it belongs beside the program"));
    return FALSE;
}

static gboolean talwick_document_camera_src_stop(GstBaseSrc* bsrc)
{
    CDocumentCameraState& state = talwick_document_camera_src_state(TALWICK_DOCUMENT_CAMERA_SRC(bsrc));
    // A lost link never recovers, so it is dropped here and the next start asks the registry for
    // one.
    state.m_pConnection.reset();
    state.m_pPage.reset();
    state.m_frame.clear();
    state.m_adjusted.clear();
    return TRUE;
}

static gboolean talwick_document_camera_src_set_caps(GstBaseSrc* bsrc, GstCaps* caps)
{
    auto* self = TALWICK_DOCUMENT_CAMERA_SRC(bsrc);
    CDocumentCameraState& state = talwick_document_camera_src_state(self);
    GstVideoInfo info;
    // A rate with numerator 0 stands for a variable frame rate and would divide by zero in the
    // duration below.
    if (!gst_video_info_from_caps(&info, caps) || GST_VIDEO_INFO_FPS_N(&info) <= 0)
        goto invalid_caps;

    state.m_info = info;
    // Goes through the class so that a derived source renders its own picture. The result has to
    // hold rows of width * 3 bytes without padding, because fill copies them that way. The page is
    // there, as start has succeeded before caps are set.
    state.m_frame = TALWICK_DOCUMENT_CAMERA_SRC_GET_CLASS(self)->render_picture(
        *state.m_pPage, GST_VIDEO_INFO_WIDTH(&info), GST_VIDEO_INFO_HEIGHT(&info));
    state.m_bToneCurveSet = false;
    GST_OBJECT_LOCK(self);
    // Rounded down to whole nanoseconds: 30/1 gives 33333333. The lock is for the latency query,
    // which may come from another thread.
    state.m_tFrame = gst_util_uint64_scale_int(GST_SECOND, GST_VIDEO_INFO_FPS_D(&info), GST_VIDEO_INFO_FPS_N(&info));
    GST_OBJECT_UNLOCK(self);
    return TRUE;

invalid_caps:
    GST_ERROR_OBJECT(self, "cannot use caps %" GST_PTR_FORMAT, caps);
    return FALSE;
}

// Settles on a pool of video buffers before the base class finishes the allocation: the one
// downstream offers, or a new one if it offers none.
static gboolean talwick_document_camera_src_decide_allocation(GstBaseSrc* bsrc, GstQuery* query)
{
    GstCaps* caps = nullptr;
    GstVideoInfo info;
    gst_query_parse_allocation(query, &caps, nullptr);
    if (caps == nullptr || !gst_video_info_from_caps(&info, caps))
        return FALSE;

    GstBufferPool* pool = nullptr;
    guint size = GST_VIDEO_INFO_SIZE(&info);
    guint min = 0;
    guint max = 0;
    const bool bUpdate = gst_query_get_n_allocation_pools(query) > 0;
    if (bUpdate) {
        gst_query_parse_nth_allocation_pool(query, 0, &pool, &size, &min, &max);
        // A downstream size below one frame is raised to it; a larger one is kept.
        size = std::max<guint>(size, GST_VIDEO_INFO_SIZE(&info));
    }
    if (pool == nullptr)
        pool = gst_video_buffer_pool_new();

    // get_config returns a copy to edit and set_config takes ownership of it, so config is not
    // freed here.
    GstStructure* config = gst_buffer_pool_get_config(pool);
    gst_buffer_pool_config_set_params(config, caps, size, min, max);
    // Buffers may describe their own strides and plane offsets only when downstream says it reads
    // that metadata.
    if (gst_query_find_allocation_meta(query, GST_VIDEO_META_API_TYPE, nullptr))
        gst_buffer_pool_config_add_option(config, GST_BUFFER_POOL_OPTION_VIDEO_META);
    gst_buffer_pool_set_config(pool, config);

    if (bUpdate)
        gst_query_set_nth_allocation_pool(query, 0, pool, size, min, max);
    else
        gst_query_add_allocation_pool(query, pool, size, min, max);
    gst_object_unref(pool);

    return GST_BASE_SRC_CLASS(talwick_document_camera_src_parent_class)->decide_allocation(bsrc, query);
}

static gboolean talwick_document_camera_src_query(GstBaseSrc* bsrc, GstQuery* query)
{
    auto* self = TALWICK_DOCUMENT_CAMERA_SRC(bsrc);
    if (GST_QUERY_TYPE(query) != GST_QUERY_LATENCY)
        return GST_BASE_SRC_CLASS(talwick_document_camera_src_parent_class)->query(bsrc, query);

    // A frame is ready one frame time after its timestamp, like a camera's exposure.
    GST_OBJECT_LOCK(self);
    const GstClockTime tFrame = talwick_document_camera_src_state(self).m_tFrame;
    GST_OBJECT_UNLOCK(self);
    // Before the first negotiation no frame duration is known, so the latency cannot be answered.
    if (!GST_CLOCK_TIME_IS_VALID(tFrame))
        return FALSE;
    gst_query_set_latency(query, TRUE, tFrame, tFrame);
    return TRUE;
}

// Live: the base class waits on the clock until each buffer's timestamp.
static void talwick_document_camera_src_get_times(GstBaseSrc* /*bsrc*/, GstBuffer* buffer, GstClockTime* start,
                                                  GstClockTime* end)
{
    *start = GST_BUFFER_PTS(buffer);
    *end = GST_CLOCK_TIME_IS_VALID(*start) && GST_BUFFER_DURATION_IS_VALID(buffer)
               ? *start + GST_BUFFER_DURATION(buffer)
               : GST_CLOCK_TIME_NONE;
}

static GstFlowReturn talwick_document_camera_src_fill(GstPushSrc* src, GstBuffer* buffer)
{
    auto* self = TALWICK_DOCUMENT_CAMERA_SRC(src);
    CDocumentCameraState& state = talwick_document_camera_src_state(self);
    GstVideoFrame frame;
    GstClockTime tFrame;
    GstClockTime tThis;
    guint64 nFrameIndex;
    if (state.m_pConnection->IsLost())
        goto device_lost;

    GST_OBJECT_LOCK(self);
    tFrame = state.m_tFrame;
    GST_OBJECT_UNLOCK(self);
    tThis = talwick_document_camera_src_next_time(self, tFrame);
    // The index comes from the time, not from a counter, so skipped frames count too: the line
    // keeps its speed and the buffer offsets show the gap. At 30 frames a second, a frame at 1 s
    // has index 30.
    nFrameIndex = tThis / tFrame;

    if (!gst_video_frame_map(&frame, &state.m_info, buffer, GST_MAP_WRITE))
        goto map_failed;
    {
        // The enclosing block keeps these initialised locals out of the scope that goto map_failed
        // jumps across.
        const std::vector<uint8_t>& picture = talwick_document_camera_src_picture(self);
        const size_t nRowBytes = static_cast<size_t>(GST_VIDEO_FRAME_WIDTH(&frame)) * 3;
        auto* pTarget = static_cast<uint8_t*>(GST_VIDEO_FRAME_PLANE_DATA(&frame, 0));
        const int nStride = GST_VIDEO_FRAME_PLANE_STRIDE(&frame, 0);
        // Copied row by row because the buffer's stride may be larger than a packed row, which is
        // 1920 bytes at a width of 640.
        for (int y = 0; y < GST_VIDEO_FRAME_HEIGHT(&frame); ++y)
            std::memcpy(pTarget + y * nStride, picture.data() + y * nRowBytes, nRowBytes);
    }
    // Drawn into the buffer and not into the cached picture, so lines of earlier frames do not
    // pile up.
    talwick_document_camera_src_draw_reading_line(&frame, nFrameIndex);
    gst_video_frame_unmap(&frame);

    GST_BUFFER_PTS(buffer) = tThis;
    GST_BUFFER_DTS(buffer) = GST_CLOCK_TIME_NONE;
    GST_BUFFER_DURATION(buffer) = tFrame;
    GST_BUFFER_OFFSET(buffer) = nFrameIndex;
    GST_BUFFER_OFFSET_END(buffer) = nFrameIndex + 1;
    return GST_FLOW_OK;

device_lost:
    GST_ELEMENT_ERROR(self, RESOURCE, READ, ("Could not read from device '%s'.", state.m_sOpenedPath.c_str()),
                      ("the device was disconnected"));
    return GST_FLOW_ERROR;
map_failed:
    GST_ELEMENT_ERROR(self, RESOURCE, WRITE, ("Could not write the frame."), ("mapping the output buffer failed"));
    return GST_FLOW_ERROR;
}

// The document camera sees the page filling its frame.
static std::vector<uint8_t> talwick_document_camera_src_render_picture(const CDocumentPage& page, int nWidth,
                                                                       int nHeight)
{
    return page.RenderFrame(nWidth, nHeight);
}

static void talwick_document_camera_src_finalize(GObject* object)
{
    // Has to come before the parent's finalize, after which the instance must not be touched.
    delete &talwick_document_camera_src_state(TALWICK_DOCUMENT_CAMERA_SRC(object));
    G_OBJECT_CLASS(talwick_document_camera_src_parent_class)->finalize(object);
}

static void talwick_document_camera_src_class_init(TalwickDocumentCameraSrcClass* klass)
{
    auto* gobject_class = G_OBJECT_CLASS(klass);
    auto* element_class = GST_ELEMENT_CLASS(klass);
    auto* basesrc_class = GST_BASE_SRC_CLASS(klass);
    auto* pushsrc_class = GST_PUSH_SRC_CLASS(klass);

    // Here rather than at registration: the stereo camera's source derives from this one.
    GST_DEBUG_CATEGORY_INIT(talwick_document_camera_src_debug, "talwickdocumentcamerasrc", 0,
                            "virtual document camera");

    gobject_class->set_property = talwick_document_camera_src_set_property;
    gobject_class->get_property = talwick_document_camera_src_get_property;
    gobject_class->finalize = talwick_document_camera_src_finalize;

    g_object_class_install_property(
        gobject_class, PROP_DEVICE_PATH,
        g_param_spec_string("device-path", "Device path", "Identity of the virtual camera to read from",
                            kDocumentCameraPath,
                            static_cast<GParamFlags>(G_PARAM_READWRITE | G_PARAM_STATIC_STRINGS |
                                                     GST_PARAM_MUTABLE_READY)));
    // GObject refuses a value outside these limits before set_property is called, which therefore
    // stores it unchecked.
    g_object_class_install_property(
        gobject_class, PROP_BRIGHTNESS,
        g_param_spec_int("brightness", "Brightness", "Brightness of the picture", CToneCurve::kMinBrightness,
                         CToneCurve::kMaxBrightness, CToneCurve::kDefaultBrightness,
                         static_cast<GParamFlags>(G_PARAM_READWRITE | G_PARAM_STATIC_STRINGS |
                                                  GST_PARAM_MUTABLE_PLAYING)));
    g_object_class_install_property(
        gobject_class, PROP_CONTRAST,
        g_param_spec_int("contrast", "Contrast", "Contrast of the picture in percent", CToneCurve::kMinContrast,
                         CToneCurve::kMaxContrast, CToneCurve::kDefaultContrast,
                         static_cast<GParamFlags>(G_PARAM_READWRITE | G_PARAM_STATIC_STRINGS |
                                                  GST_PARAM_MUTABLE_PLAYING)));

    gst_element_class_set_static_metadata(element_class, "Document camera (virtual)", "Source/Video",
                                          "A camera looking down at a printed page", "Talwick");
    gst_element_class_add_static_pad_template(element_class, &src_template);

    basesrc_class->start = GST_DEBUG_FUNCPTR(talwick_document_camera_src_start);
    basesrc_class->stop = GST_DEBUG_FUNCPTR(talwick_document_camera_src_stop);
    basesrc_class->set_caps = GST_DEBUG_FUNCPTR(talwick_document_camera_src_set_caps);
    basesrc_class->decide_allocation = GST_DEBUG_FUNCPTR(talwick_document_camera_src_decide_allocation);
    basesrc_class->query = GST_DEBUG_FUNCPTR(talwick_document_camera_src_query);
    basesrc_class->get_times = GST_DEBUG_FUNCPTR(talwick_document_camera_src_get_times);
    pushsrc_class->fill = GST_DEBUG_FUNCPTR(talwick_document_camera_src_fill);
    // The default picture; a derived class replaces this slot in its own class_init.
    klass->render_picture = talwick_document_camera_src_render_picture;
}

static void talwick_document_camera_src_init(TalwickDocumentCameraSrc* self)
{
    static_cast<TalwickDocumentCameraSrcPrivate*>(talwick_document_camera_src_get_instance_private(self))->m_pState =
        new CDocumentCameraState();
    // As a live source it delivers buffers only while playing; the time format matches the running
    // times that fill stamps and get_times reports.
    gst_base_src_set_live(GST_BASE_SRC(self), TRUE);
    gst_base_src_set_format(GST_BASE_SRC(self), GST_FORMAT_TIME);
}

static void talwick_document_camera_src_set_property(GObject* object, guint prop_id, const GValue* value,
                                                     GParamSpec* pspec)
{
    auto* self = TALWICK_DOCUMENT_CAMERA_SRC(object);
    CDocumentCameraState& state = talwick_document_camera_src_state(self);
    GST_OBJECT_LOCK(self);
    switch (prop_id) {
    case PROP_DEVICE_PATH: {
        // A null string is stored as an empty path, since std::string cannot take a null pointer.
        const gchar* pszPath = g_value_get_string(value);
        state.m_sDevicePath = pszPath != nullptr ? pszPath : "";
        break;
    }
    case PROP_BRIGHTNESS:
        state.m_nBrightness = g_value_get_int(value);
        break;
    case PROP_CONTRAST:
        state.m_nContrast = g_value_get_int(value);
        break;
    default:
        G_OBJECT_WARN_INVALID_PROPERTY_ID(object, prop_id, pspec);
        break;
    }
    GST_OBJECT_UNLOCK(self);
}

static void talwick_document_camera_src_get_property(GObject* object, guint prop_id, GValue* value,
                                                     GParamSpec* pspec)
{
    auto* self = TALWICK_DOCUMENT_CAMERA_SRC(object);
    const CDocumentCameraState& state = talwick_document_camera_src_state(self);
    GST_OBJECT_LOCK(self);
    switch (prop_id) {
    case PROP_DEVICE_PATH:
        // g_value_set_string copies the text, so the value stays good once the lock is released.
        g_value_set_string(value, state.m_sDevicePath.c_str());
        break;
    case PROP_BRIGHTNESS:
        g_value_set_int(value, state.m_nBrightness);
        break;
    case PROP_CONTRAST:
        g_value_set_int(value, state.m_nContrast);
        break;
    default:
        G_OBJECT_WARN_INVALID_PROPERTY_ID(object, prop_id, pspec);
        break;
    }
    GST_OBJECT_UNLOCK(self);
}
