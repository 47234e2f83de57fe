/*
 * Tests the virtual stereo camera from its entry in the device list down to single pixels.
 * CSinkPipeline puts an appsink behind a camera, and its WaitForFrame gives pulled frames to a
 * predicate until one fits, so a test can change a setting while frames flow and wait for the
 * effect. The settings go through the control component, attached to the device found by path, and
 * not through the element in the pipeline. Other tests measure the shift between the two eyes in
 * the raw side-by-side frame and follow a failure or removal to the running or starting pipeline.
 */
#include "ComponentsPlugin.h"
#include "StereoCameraBin.h"
#include "StereoCameraComponent.h"
#include "StereoCameraSrc.h"
#include "StereoTestSupport.h"
#include "VirtualDevices.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace
{
class VirtualStereoCameraTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        gst_init(nullptr, nullptr);
        ASSERT_TRUE(RegisterComponents());
        ASSERT_TRUE(RegisterAllVirtualDevices());
    }
};

// A pipeline "<description> ! appsink name=sink" with its bus.
class CSinkPipeline
{
public:
    explicit CSinkPipeline(const std::string& sDescription)
    {
        // Parsing can report an error and still return a pipeline, so the error is looked at by
        // itself. It is recorded with ADD_FAILURE because the fatal assertions cannot be used in a
        // constructor.
        GError* pError = nullptr;
        // With its queue full the appsink holds the stream back instead of dropping frames. A low
        // limit keeps few old frames ahead of the first one made with a new setting.
        const std::string sWhole = sDescription + " ! appsink name=sink max-buffers=4";
        m_pPipeline = OwnGstObject(gst_parse_launch(sWhole.c_str(), &pError));
        if (pError != nullptr) {
            ADD_FAILURE() << pError->message;
            g_error_free(pError);
        }
        // The lookup returns a new reference, which m_pSink owns beside the one held by the bin.
        m_pSink.reset(gst_bin_get_by_name(GST_BIN(m_pPipeline.get()), "sink"));
        m_pBus.reset(gst_element_get_bus(m_pPipeline.get()));
    }
    // Around an element made elsewhere (a device's): element ! appsink.
    explicit CSinkPipeline(GstElement* pSource)
    {
        m_pPipeline = OwnGstObject(gst_pipeline_new(nullptr));
        GstElement* pSink = gst_element_factory_make("appsink", "sink");
        g_object_set(pSink, "max-buffers", 4, nullptr);
        // The bin takes over the floating reference of pSource, so the caller must not release the
        // element afterwards.
        gst_bin_add_many(GST_BIN(m_pPipeline.get()), pSource, pSink, nullptr);
        if (!gst_element_link(pSource, pSink))
            ADD_FAILURE() << "the camera does not link to a sink";
        // The bin owns the sink's first reference. Another is taken so that m_pSink can release
        // its own, as it does after the other constructor.
        m_pSink.reset(GST_ELEMENT(gst_object_ref(pSink)));
        m_pBus.reset(gst_element_get_bus(m_pPipeline.get()));
    }
    // Stopping comes before the members are released, since GStreamer wants elements in the NULL
    // state when their last reference goes.
    ~CSinkPipeline() { gst_element_set_state(m_pPipeline.get(), GST_STATE_NULL); }

    bool Play() { return gst_element_set_state(m_pPipeline.get(), GST_STATE_PLAYING) != GST_STATE_CHANGE_FAILURE; }
    GstBus* Bus() const { return m_pBus.get(); }

    CGstSamplePtr Pull(GstClockTime tTimeout = 5 * GST_SECOND)
    {
        // Null means that the time ran out or the stream ended, and callers have to check for it.
        return CGstSamplePtr(gst_app_sink_try_pull_sample(GST_APP_SINK(m_pSink.get()), tTimeout));
    }

    // Pulls frames until one satisfies the test, at most nFrames of them.
    template <typename TTest>
    bool WaitForFrame(TTest test, int nFrames = 30)
    {
        // A missing frame ends the search at once, so a dead stream costs one timeout and not one
        // for each of nFrames.
        for (int i = 0; i < nFrames; ++i) {
            const CGstSamplePtr pSample = Pull();
            if (pSample == nullptr)
                return false;
            GstVideoInfo info;
            if (!gst_video_info_from_caps(&info, gst_sample_get_caps(pSample.get())))
                return false;
            // The sample is declared before the view and so outlives it, and both are gone before
            // the next pull.
            const CBgrView view(gst_sample_get_buffer(pSample.get()), info);
            if (test(view))
                return true;
        }
        return false;
    }

private:
    CGstElementPtr m_pPipeline;
    CGstElementPtr m_pSink;
    CGstBusPtr m_pBus;
};

// The result points into the vector, so it is valid only while the vector lives unchanged. It is
// null when the path is absent.
const CListedDevice* FindListed(const std::vector<CListedDevice>& devices, const std::string& sPath)
{
    const auto it = std::find_if(devices.begin(), devices.end(),
                                 [&](const CListedDevice& device) { return device.m_sPath == sPath; });
    return it != devices.end() ? &*it : nullptr;
}

bool Offers(const CListedDevice& device, const char* pszCaps)
{
    const CGstCapsPtr pWanted(gst_caps_from_string(pszCaps));
    // Caps that leave fields out match any value there: the check for 1280 x 480 below names no
    // format and so covers each format offered.
    return gst_caps_can_intersect(pWanted.get(), device.m_pCaps.get());
}

// Predicates on whole frames.
bool ChannelIsZero(const CBgrView& view, int nChannel)
{
    // Channels are counted in memory order: 0 is blue, 1 is green and 2 is red.
    for (int y = 0; y < view.Height(); ++y) {
        for (int x = 0; x < view.Width(); ++x) {
            if (view.At(x, y)[nChannel] != 0)
                return false;
        }
    }
    return true;
}

bool RowIsBlack(const CBgrView& view, int y)
{
    const uint8_t* pRow = view.Row(y);
    // Looks at the pixel bytes alone, three for each pixel, and leaves out any padding at the end
    // of the row.
    return std::all_of(pRow, pRow + view.Width() * 3, [](uint8_t nByte) { return nByte == 0; });
}

bool OddRowsBlackEvenRowsNot(const CBgrView& view)
{
    for (int y = 0; y < view.Height(); ++y) {
        // The test works both ways, so an all-black frame does not pass: row 0 would be black
        // where y % 2 == 1 is false.
        if (RowIsBlack(view, y) != (y % 2 == 1))
            return false;
    }
    return true;
}

bool PlainPicture(const CBgrView& view)
{
    // Tells the plain picture from each stereo mode used here: an anaglyph leaves one channel at
    // zero all over, and the polarised picture below has row 1 black.
    return !ChannelIsZero(view, 0) && !ChannelIsZero(view, 1) && !ChannelIsZero(view, 2) && !RowIsBlack(view, 1);
}

TEST_F(VirtualStereoCameraTest, MonitorsListItWithItsNameAndOneEyesFormats)
{
    const std::vector<CListedDevice> devices = ListDevices({"Video/Source"});
    const CListedDevice* pCamera = FindListed(devices, kStereoCameraPath);
    ASSERT_NE(pCamera, nullptr);
    EXPECT_EQ(pCamera->m_sName, "Stereo camera (virtual)");
    EXPECT_EQ(pCamera->m_sClass, "Video/Source");
    // Both pointers lead into the same vector, so their difference is the distance between the two
    // places in the list.
    EXPECT_GT(pCamera - FindListed(devices, kDocumentCameraPath), 0) << "after the document camera";
    for (const char* pszFormat : {"video/x-raw, format=BGR, width=640, height=480, framerate=30/1",
                                  "video/x-raw, format=BGR, width=1280, height=960, framerate=30/1"})
        EXPECT_TRUE(Offers(*pCamera, pszFormat)) << pszFormat;
    EXPECT_FALSE(Offers(*pCamera, "video/x-raw, width=1280, height=480")) << "not the side-by-side frame";
    // The first structure is the preferred one. Reading its width as an integer also shows that it
    // is a fixed value, since the call fails for a range.
    const GstStructure* pFirst = gst_caps_get_structure(pCamera->m_pCaps.get(), 0);
    int nWidth = 0;
    EXPECT_TRUE(gst_structure_get_int(pFirst, "width", &nWidth));
    EXPECT_EQ(nWidth, 640) << "640 x 480 is offered first";
}

// Through the device, as the capture engine opens it, with the settings made through the
// stereo camera control component.
TEST_F(VirtualStereoCameraTest, ItsPictureFollowsTheStereoSettings)
{
    const CGstObjectPtr<GstDeviceMonitor> pMonitor(gst_device_monitor_new());
    gst_device_monitor_add_filter(pMonitor.get(), "Video/Source", nullptr);
    const CDeviceListPtr pDevices(gst_device_monitor_get_devices(pMonitor.get()));
    GstDevice* pDevice = nullptr;
    for (GList* pItem = pDevices.get(); pItem != nullptr; pItem = pItem->next) {
        if (DevicePath(GST_DEVICE(pItem->data)) == kStereoCameraPath)
            pDevice = GST_DEVICE(pItem->data);
    }
    ASSERT_NE(pDevice, nullptr);
    GstElement* pCamera = gst_device_create_element(pDevice, "camera");
    ASSERT_NE(pCamera, nullptr);
    gchar* pszPath = nullptr;
    g_object_get(pCamera, "device-path", &pszPath, nullptr);
    EXPECT_STREQ(pszPath, kStereoCameraPath);
    g_free(pszPath);

    auto pLocator = CreateStereoDeviceLocator();
    auto pControl = CreateStereoCameraControl();
    std::unique_ptr<CStereoDevice> pFound;
    const std::string sPath = kStereoCameraPath;
    ASSERT_EQ(pLocator->FindDevice(sPath.c_str(), static_cast<int>(sPath.size()), &pFound, nullptr), kStereoOk);
    ASSERT_EQ(pControl->AttachDevice(pFound.get()), kStereoOk);
    // A fatal assertion inside the lambda leaves just the lambda, so a refused setting is reported
    // while the test goes on.
    auto set = [&](std::uint32_t nId, std::int32_t nValue) {
        ASSERT_EQ(pControl->SetProperty(&kStereoPropertySet, 1, nValue, 0, nId, 0, 0), kStereoOk);
    };
    set(STEREO_PROP_ENABLE, 0);

    CSinkPipeline pipeline(pCamera);
    ASSERT_TRUE(pipeline.Play());
    // Confirms the plain picture first, so that the changes seen later come from the settings made
    // after it.
    EXPECT_TRUE(pipeline.WaitForFrame([](const CBgrView& view) {
        return view.Width() == 640 && view.Height() == 480 && PlainPicture(view);
    }));

    set(STEREO_PROP_ENABLE, 1);
    set(STEREO_PROP_MODE, kStereoModeAnaglyph);
    set(STEREO_PROP_COLOUR, kStereoColourRedGreen);
    // The two eyes use red and green, which leaves blue empty. Frames made before the change may
    // still be queued, and the wait skips them.
    EXPECT_TRUE(pipeline.WaitForFrame([](const CBgrView& view) { return ChannelIsZero(view, 0); })) << "no blue";
    set(STEREO_PROP_COLOUR, kStereoColourRedBlue);
    EXPECT_TRUE(pipeline.WaitForFrame([](const CBgrView& view) { return ChannelIsZero(view, 1); })) << "no green";

    // Polarised with the right eye moved out of the picture: every odd line black.
    set(STEREO_PROP_MODE, kStereoModePolarised);
    set(STEREO_PROP_OFFSET_X, kMaxStereoOffset);
    // The right eye fills the odd rows. Moved out of the picture it leaves them black, while the
    // left eye still shows in the even ones.
    EXPECT_TRUE(pipeline.WaitForFrame(OddRowsBlackEvenRowsNot));
    set(STEREO_PROP_OFFSET_X, 0);
    set(STEREO_PROP_ENABLE, 0);
    // The mode is still polarised here, so this also shows that switching stereo off is enough to
    // bring the plain picture back.
    EXPECT_TRUE(pipeline.WaitForFrame(PlainPicture));
}

TEST_F(VirtualStereoCameraTest, ItAlsoGivesTheLargerFormat)
{
    // As the capture engine opens it: the camera, its format, a converter.
    CSinkPipeline pipeline(std::string(kStereoCameraFactoryName) +
                           " ! video/x-raw, format=BGR, width=1280, height=960, framerate=30/1 ! videoconvert");
    ASSERT_TRUE(pipeline.Play());
    // The format is fixed before the start and no setting changes, so the very first frame has to
    // fit and one try is allowed.
    EXPECT_TRUE(pipeline.WaitForFrame(
        [](const CBgrView& view) { return view.Width() == 1280 && view.Height() == 960 && PlainPicture(view); }, 1));
}

// The horizontal shift s that best lays the right eye's rows over the left eye's:
// right(x + s, y) = left(x, y) over the rows and columns given (of the left eye).
int BestShift(const CBgrView& pair, int nTop, int nBottom, int nLeft, int nRight)
{
    // The two eyes stand side by side in one frame, so the right eye begins at half the width.
    const int nEyeWidth = pair.Width() / 2;
    int nBest = 0;
    long nBestDifference = LONG_MAX;
    // The columns given have to lie at least 40 inside the eye, or the shifted ones would leave
    // it. For 60 to 580 they reach from 20 to 619, within the 640 of one eye.
    for (int s = -40; s <= 40; ++s) {
        long nDifference = 0;
        for (int y = nTop; y < nBottom; ++y) {
            for (int x = nLeft; x < nRight; ++x) {
                const CPixel left = pair.At(x, y);
                const CPixel right = pair.At(nEyeWidth + x + s, y);
                for (int c = 0; c < 3; ++c)
                    nDifference += std::abs(left[c] - right[c]);
            }
        }
        // On a tie the first shift tried stays, so an area of one flat colour would give -40. The
        // area compared needs some detail for the result to mean anything.
        if (nDifference < nBestDifference) {
            nBestDifference = nDifference;
            nBest = s;
        }
    }
    return nBest;
}

// The glass held above the page lies further apart between the eyes than the page does (and
// the other way), so each mode has depth to show.
TEST_F(VirtualStereoCameraTest, ThePairHasRealDisparity)
{
    // Uses the source element itself, which gives both eyes in one frame 1280 wide, where the
    // camera element gives a single picture.
    CSinkPipeline pipeline{std::string(kStereoCameraSrcFactoryName)};
    ASSERT_TRUE(pipeline.Play());
    const CGstSamplePtr pSample = pipeline.Pull();
    ASSERT_NE(pSample, nullptr);
    GstVideoInfo info;
    ASSERT_TRUE(gst_video_info_from_caps(&info, gst_sample_get_caps(pSample.get())));
    ASSERT_EQ(GST_VIDEO_INFO_WIDTH(&info), 1280);
    ASSERT_EQ(GST_VIDEO_INFO_HEIGHT(&info), 480);
    const CBgrView pair(gst_sample_get_buffer(pSample.get()), info);

    // The page alone (top band), then the glass (through the lens centre).
    const int nPageShift = BestShift(pair, 30, 120, 60, 580);
    const int nGlassShift = BestShift(pair, 220, 280, 270, 470);
    // A positive shift puts a point further right for the right eye, so the lines of sight meet
    // behind the screen. At -16 a point at 300 on the left is at 284 on the right, and they cross
    // in front of it.
    EXPECT_GE(nPageShift, 1) << "the page lies behind the screen";
    EXPECT_LE(nPageShift, 3);
    EXPECT_LE(nGlassShift, -16) << "the glass stands out in front";
}

TEST_F(VirtualStereoCameraTest, UnpluggingAndFailingReachItsSource)
{
    const std::string sPath = "virtual:stereo-camera-plug";
    EXPECT_FALSE(CVirtualDevices::AddStereoCamera(kStereoCameraPath)) << "already plugged in";
    EXPECT_FALSE(CVirtualDevices::RemoveStereoCamera(kDocumentCameraPath)) << "not a stereo camera";
    // No camera has been added under this path yet, so there is nothing to fail.
    EXPECT_FALSE(CVirtualDevices::FailStereoCamera(sPath));
    ASSERT_TRUE(CVirtualDevices::AddStereoCamera(sPath));

    const std::string sDescription = std::string(kStereoCameraFactoryName) + " device-path=" + sPath;
    {
        CSinkPipeline pipeline(sDescription);
        ASSERT_TRUE(pipeline.Play());
        // Waits for a frame first, so that the failure strikes a running stream and not its start.
        ASSERT_NE(pipeline.Pull(), nullptr);
        ASSERT_TRUE(CVirtualDevices::FailStereoCamera(sPath));
        const CGstMessagePtr pError = WaitForMessage(pipeline.Bus(), GST_MESSAGE_ERROR);
        ASSERT_NE(pError, nullptr);
        GError* pGError = nullptr;
        gst_message_parse_error(pError.get(), &pGError, nullptr);
        // Both domain and code have to match: a read error tells a camera that broke from one that
        // could not be opened.
        EXPECT_TRUE(g_error_matches(pGError, GST_RESOURCE_ERROR, GST_RESOURCE_ERROR_READ)) << pGError->message;
        g_error_free(pGError);
    }
    // Adding a failed camera again succeeds, while adding one that works was refused above.
    ASSERT_TRUE(CVirtualDevices::AddStereoCamera(sPath)) << "plugged in again";
    ASSERT_TRUE(CVirtualDevices::RemoveStereoCamera(sPath));
    CSinkPipeline pipeline(sDescription);
    // The description still parses without the camera. Its absence shows when the state change
    // tries to start the source.
    EXPECT_FALSE(pipeline.Play()) << "gone";
}
}
