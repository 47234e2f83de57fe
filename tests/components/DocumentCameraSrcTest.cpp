/*
 * Runs the virtual document camera source in small real pipelines and checks what reaches an
 * appsink and what is posted on the bus. Each test builds a pipeline for one device path, starts
 * it and pulls samples; their pixels are reduced to brightness shares, so a moving picture can be
 * judged without a stored reference. The virtual devices are shared by the whole program, so the
 * tests that break or unplug a camera add one under a path of their own. Nested blocks stop one
 * pipeline before the next opens the same path.
 */
#include "DocumentCameraSrc.h"
#include "GstTestSupport.h"
#include "VirtualDevices.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// The virtual camera in a real pipeline: camera ! [caps] ! appsink.
class CCameraPipeline
{
public:
    CCameraPipeline(const std::string& sPath, const std::string& sCaps = "")
    {
        // Given caps become a filter between the two links; with none, the source is linked
        // straight to the sink and the size is left to negotiation. The sink holds the source back
        // once eight frames wait, a limit the failure test counts on.
        const std::string sDescription = std::string(kDocumentCameraSrcFactoryName) + " name=camera device-path=\"" +
                                         sPath + "\" ! " + (sCaps.empty() ? "" : sCaps + " ! ") +
                                         "appsink name=sink max-buffers=8";
        GError* pError = nullptr;
        m_pPipeline = OwnGstObject(gst_parse_launch(sDescription.c_str(), &pError));
        // ASSERT macros can't be used in a constructor, so a bad description is recorded as a
        // non-fatal failure and construction goes on.
        if (pError != nullptr) {
            ADD_FAILURE() << pError->message;
            g_error_free(pError);
        }
        // Each lookup returns a new reference, which the smart pointers take over.
        m_pCamera.reset(gst_bin_get_by_name(GST_BIN(m_pPipeline.get()), "camera"));
        m_pSink.reset(gst_bin_get_by_name(GST_BIN(m_pPipeline.get()), "sink"));
        m_pBus.reset(gst_element_get_bus(m_pPipeline.get()));
    }
    // An element has to be back in the NULL state before its last reference goes. This body runs
    // before the members release theirs.
    ~CCameraPipeline() { gst_element_set_state(m_pPipeline.get(), GST_STATE_NULL); }

    GstElement* Pipeline() const { return m_pPipeline.get(); }
    GstElement* Camera() const { return m_pCamera.get(); }
    GstBus* Bus() const { return m_pBus.get(); }

    // A live source may answer NO_PREROLL or ASYNC instead of SUCCESS, so anything but FAILURE
    // counts. True is no proof that frames flow; callers pull one to find out.
    bool Play() { return gst_element_set_state(m_pPipeline.get(), GST_STATE_PLAYING) != GST_STATE_CHANGE_FAILURE; }

    // Null means that no frame came in time or that the stream has ended.
    CGstSamplePtr Pull(GstClockTime tTimeout = 5 * GST_SECOND)
    {
        return CGstSamplePtr(gst_app_sink_try_pull_sample(GST_APP_SINK(m_pSink.get()), tTimeout));
    }

    // The first error on the bus: its domain and code, and whether the camera posted it.
    ::testing::AssertionResult HasError(GQuark domain, int nCode)
    {
        // Waits up to five seconds. Messages of other types met on the way are popped and dropped,
        // so they can't be read later.
        const CGstMessagePtr pMessage = WaitForMessage(m_pBus.get(), GST_MESSAGE_ERROR);
        if (pMessage == nullptr)
            return ::testing::AssertionFailure() << "no error";
        GError* pError = nullptr;
        gst_message_parse_error(pMessage.get(), &pError, nullptr);
        const bool bMatch = pError->domain == domain && pError->code == nCode &&
                            GST_MESSAGE_SRC(pMessage.get()) == GST_OBJECT(m_pCamera.get());
        auto result = bMatch ? ::testing::AssertionSuccess() : ::testing::AssertionFailure();
        result << g_quark_to_string(pError->domain) << " " << pError->code << " from "
               << GST_OBJECT_NAME(GST_MESSAGE_SRC(pMessage.get())) << ": " << pError->message;
        g_error_free(pError);
        return result;
    }

private:
    CGstElementPtr m_pPipeline;
    CGstElementPtr m_pCamera;
    CGstElementPtr m_pSink;
    CGstBusPtr m_pBus;
};

// The buffer is borrowed from the sample without a reference of its own, so the sample has to
// outlive the frame.
struct CFrame
{
    GstVideoInfo m_info;
    GstBuffer* m_pBuffer;
};

CFrame FrameOf(GstSample* pSample)
{
    CFrame frame{};
    EXPECT_TRUE(gst_video_info_from_caps(&frame.m_info, gst_sample_get_caps(pSample)));
    frame.m_pBuffer = gst_sample_get_buffer(pSample);
    return frame;
}

// Share of pixels by brightness: a printed page is mostly light with some dark text.
struct CToneShares
{
    double m_dDark = 0.0;
    double m_dLight = 0.0;
    double m_dMean = 0.0;
    double m_dGrey128 = 0.0;
};

// Sums over all pixels, then divides by their count. Brightness is the plain average of the three
// channels; 90 to 150 is neither dark nor light, so those two shares need not add up to 1. A pixel
// of 128, 128, 128 raises the grey share and adds 128 to the mean's sum.
CToneShares SharesOf(const CFrame& frame)
{
    const CBgrView view(frame.m_pBuffer, frame.m_info);
    CToneShares shares;
    const double dCount = static_cast<double>(view.Width()) * view.Height();
    for (int y = 0; y < view.Height(); ++y) {
        // Rows can be padded, so the pointer is fetched anew for each row.
        const uint8_t* p = view.Row(y);
        for (int x = 0; x < view.Width(); ++x, p += 3) {
            const int nLuma = (p[0] + p[1] + p[2]) / 3;
            shares.m_dDark += nLuma < 90;
            shares.m_dLight += nLuma > 150;
            shares.m_dMean += nLuma;
            shares.m_dGrey128 += p[0] == 128 && p[1] == 128 && p[2] == 128;
        }
    }
    shares.m_dDark /= dCount;
    shares.m_dLight /= dCount;
    shares.m_dMean /= dCount;
    shares.m_dGrey128 /= dCount;
    return shares;
}

class DocumentCameraSrcTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        gst_init(nullptr, nullptr);
        ASSERT_TRUE(RegisterVirtualDevices());
    }
};

TEST_F(DocumentCameraSrcTest, ProducesLivePageFramesAtEachOfferedSize)
{
    const struct
    {
        const char* pszCaps;
        int nWidth, nHeight;
    } cases[] = {
        {"", 640, 480},
        {"video/x-raw, width=640, height=480", 640, 480},
        {"video/x-raw, width=1280, height=720", 1280, 720},
        {"video/x-raw, width=1920, height=1080", 1920, 1080},
        {"video/x-raw, width=3840, height=2160", 3840, 2160},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("caps \"") + c.pszCaps + "\"");
        CCameraPipeline pipeline(kDocumentCameraPath, c.pszCaps);
        ASSERT_TRUE(pipeline.Play());

        // Holding all four samples keeps their buffers valid for the checks below.
        std::vector<CGstSamplePtr> samples;
        for (int i = 0; i < 4; ++i) {
            samples.push_back(pipeline.Pull());
            ASSERT_NE(samples.back(), nullptr);
        }
        // Timestamps are running times of the pipeline clock, one frame time apart or more.
        GstClock* pClock = gst_element_get_clock(pipeline.Pipeline());
        ASSERT_NE(pClock, nullptr);
        // Read after the last pull, so it is an upper bound for the timestamps of all four frames.
        const GstClockTime tRunning = gst_clock_get_time(pClock) - gst_element_get_base_time(pipeline.Pipeline());
        gst_object_unref(pClock);

        GstClockTime tPrevious = GST_CLOCK_TIME_NONE;
        for (const CGstSamplePtr& pSample : samples) {
            const CFrame frame = FrameOf(pSample.get());
            EXPECT_EQ(GST_VIDEO_INFO_FORMAT(&frame.m_info), GST_VIDEO_FORMAT_BGR);
            EXPECT_EQ(GST_VIDEO_INFO_WIDTH(&frame.m_info), c.nWidth);
            EXPECT_EQ(GST_VIDEO_INFO_HEIGHT(&frame.m_info), c.nHeight);
            const GstClockTime tPts = GST_BUFFER_PTS(frame.m_pBuffer);
            ASSERT_TRUE(GST_CLOCK_TIME_IS_VALID(tPts));
            EXPECT_LE(tPts, tRunning);
            // One thirtieth of a second, rounded down to 33333333 ns.
            EXPECT_EQ(GST_BUFFER_DURATION(frame.m_pBuffer), gst_util_uint64_scale_int(GST_SECOND, 1, 30));
            if (GST_CLOCK_TIME_IS_VALID(tPrevious)) {
                EXPECT_GE(tPts, tPrevious + GST_BUFFER_DURATION(frame.m_pBuffer));
            }
            tPrevious = tPts;
        }

        const CFrame first = FrameOf(samples.front().get());
        const CToneShares shares = SharesOf(first);
        EXPECT_GT(shares.m_dLight, 0.5) << "mostly paper";
        EXPECT_GT(shares.m_dDark, 0.02) << "with print on it";
        EXPECT_LT(shares.m_dDark, 0.35);

        const CFrame last = FrameOf(samples.back().get());
        const CBgrView firstView(first.m_pBuffer, first.m_info);
        const CBgrView lastView(last.m_pBuffer, last.m_info);
        EXPECT_FALSE(firstView.SamePixels(lastView)) << "the picture moves";
    }
}

TEST_F(DocumentCameraSrcTest, BrightnessAndContrastChangeTheFrames)
{
    CCameraPipeline pipeline(kDocumentCameraPath);
    ASSERT_TRUE(pipeline.Play());
    CGstSamplePtr pSample = pipeline.Pull();
    ASSERT_NE(pSample, nullptr);
    const double dMean = SharesOf(FrameOf(pSample.get())).m_dMean;

    // Frames already on their way keep the old settings; a later one shows the new.
    auto nextShares = [&](auto accept) {
        // Fifteen pulls reach past the eight frames the sink can hold; a pull that times out ends
        // the search early.
        for (int i = 0; i < 15; ++i) {
            const CGstSamplePtr pNext = pipeline.Pull();
            if (pNext == nullptr)
                break;
            const CToneShares shares = SharesOf(FrameOf(pNext.get()));
            if (accept(shares))
                return true;
        }
        return false;
    };
    // The mean has to fall by more than 40, not by the full 60: from 200, say, to below 160.
    g_object_set(pipeline.Camera(), "brightness", -60, nullptr);
    EXPECT_TRUE(nextShares([&](const CToneShares& s) { return s.m_dMean < dMean - 40; })) << "darker";

    g_object_set(pipeline.Camera(), "brightness", 0, "contrast", 0, nullptr);
    EXPECT_TRUE(nextShares([](const CToneShares& s) { return s.m_dGrey128 > 0.95; })) << "flat mid-grey";

    // Brightness is still 0 from the step before, so this restores the starting settings. The mean
    // may differ by up to 2 because the picture moves between frames.
    g_object_set(pipeline.Camera(), "contrast", 100, nullptr);
    EXPECT_TRUE(nextShares([&](const CToneShares& s) { return std::abs(s.m_dMean - dMean) < 2.0; }))
        << "back to the page";
}

TEST_F(DocumentCameraSrcTest, AFailedCameraPostsAReadErrorAndStopsUntilPluggedInAgain)
{
    const std::string sPath = "virtual:document-camera-fail";
    ASSERT_TRUE(CVirtualDevices::AddCamera(sPath));
    {
        CCameraPipeline pipeline(sPath);
        ASSERT_TRUE(pipeline.Play());
        ASSERT_NE(pipeline.Pull(), nullptr);

        ASSERT_TRUE(CVirtualDevices::FailCamera(sPath));
        EXPECT_TRUE(pipeline.HasError(GST_RESOURCE_ERROR, GST_RESOURCE_ERROR_READ));
        // Counts what still arrives until half a second passes without a frame; the bound of 8 is
        // the sink's max-buffers.
        int nAfter = 0;
        while (pipeline.Pull(GST_SECOND / 2) != nullptr)
            ++nAfter;
        EXPECT_LE(nAfter, 8) << "only frames already queued arrive";
    }
    {
        // The failed camera is still known, so starting reports OPEN_READ, where a removed one
        // gives NOT_FOUND.
        CCameraPipeline pipeline(sPath);
        EXPECT_FALSE(pipeline.Play());
        EXPECT_TRUE(pipeline.HasError(GST_RESOURCE_ERROR, GST_RESOURCE_ERROR_OPEN_READ));
    }
    // Adding the same path again stands for plugging the camera back in, without removing it
    // first.
    ASSERT_TRUE(CVirtualDevices::AddCamera(sPath));
    {
        CCameraPipeline pipeline(sPath);
        ASSERT_TRUE(pipeline.Play());
        EXPECT_NE(pipeline.Pull(), nullptr);
    }
    EXPECT_TRUE(CVirtualDevices::RemoveCamera(sPath));
}

TEST_F(DocumentCameraSrcTest, UnpluggingARunningCameraFailsItsSource)
{
    const std::string sPath = "virtual:document-camera-unplug";
    ASSERT_TRUE(CVirtualDevices::AddCamera(sPath));
    {
        CCameraPipeline pipeline(sPath);
        ASSERT_TRUE(pipeline.Play());
        ASSERT_NE(pipeline.Pull(), nullptr);
        ASSERT_TRUE(CVirtualDevices::RemoveCamera(sPath));
        EXPECT_TRUE(pipeline.HasError(GST_RESOURCE_ERROR, GST_RESOURCE_ERROR_READ));
    }
    // The path is unknown by now, so the start itself fails; nothing is left to remove at the end.
    CCameraPipeline pipeline(sPath);
    EXPECT_FALSE(pipeline.Play());
    EXPECT_TRUE(pipeline.HasError(GST_RESOURCE_ERROR, GST_RESOURCE_ERROR_NOT_FOUND));
}
}
