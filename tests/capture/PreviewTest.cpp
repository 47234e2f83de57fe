#include "CaptureTestSupport.h"
#include "VirtualDevices.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{
// Names of the elements from the camera downstream, following the links.
std::vector<std::string> ChainFromCamera(GstElement* pGraph)
{
    std::vector<std::string> names;
    GstElement* pElement = gst_bin_get_by_name(GST_BIN(pGraph), "Video Capture");
    while (pElement)
    {
        names.push_back(GST_OBJECT_NAME(pElement));
        GstPad* pOutput = gst_element_get_static_pad(pElement, "src");
        GstPad* pPeer = pOutput ? gst_pad_get_peer(pOutput) : nullptr;
        gst_object_unref(pElement);
        pElement = pPeer ? gst_pad_get_parent_element(pPeer) : nullptr;
        if (pPeer)
            gst_object_unref(pPeer);
        if (pOutput)
            gst_object_unref(pOutput);
    }
    return names;
}
}

TEST(Preview, ChainRunsFromTheCameraThroughThresholdAndZoomToTheGrabber)
{
    CPreviewFixture fixture;
    ASSERT_TRUE(fixture.Start());
    // The turn stage is in the chain upright too, so that a turn needs no new chain.
    const std::vector<std::string> expected = {"Video Capture", "Turn Converter", "Turn", "Converter",
                                               "ThresholdRGB24", "Zoom InOut", "Sample Grabber"};
    EXPECT_EQ(ChainFromCamera(fixture.m_engine.GetPipeline()), expected);
    int nWidth = 0, nHeight = 0;
    BitmapInfoHeader header;
    ASSERT_EQ(fixture.m_engine.GetFrameFormat(nWidth, nHeight, header), CaptureOk);
    EXPECT_EQ(nWidth, 640);
    EXPECT_EQ(nHeight, 480);
    EXPECT_EQ(header.biBitCount, 24);
    EXPECT_EQ(header.biSizeImage, 640u * 480u * 3u);
    // The window keeps painting new frames.
    EXPECT_TRUE(fixture.WaitForNewFrame());
    EXPECT_TRUE(fixture.WaitForNewFrame());
}

TEST(Preview, SetCaptureFormatThenGet)
{
    CPreviewFixture fixture;
    UseVirtualDevicesOnly(true);
    CCaptureEngine& engine = fixture.m_engine;
    engine.CreatePipeline();
    ASSERT_EQ(engine.SelectVideoDevice(0), CaptureOk);
    int nWidth = 0, nHeight = 0;
    std::int32_t nFrameTime = 0;
    ASSERT_EQ(engine.GetCaptureFormat(nWidth, nHeight, nFrameTime), 1);
    EXPECT_EQ(nWidth, 1920) << "the camera's largest smooth format comes first";

    EXPECT_EQ(engine.SetCaptureFormat(640, 480, 333333), 1);
    ASSERT_EQ(engine.GetCaptureFormat(nWidth, nHeight, nFrameTime), 1);
    EXPECT_EQ(std::tuple(nWidth, nHeight, nFrameTime), std::tuple(640, 480, 333333));
    // A size the camera does not offer leaves the format alone.
    EXPECT_EQ(engine.SetCaptureFormat(1000, 1000, 333333), 1);
    EXPECT_EQ(engine.ApplyRgb24Format(), 1);
    ASSERT_EQ(engine.GetCaptureFormat(nWidth, nHeight, nFrameTime), 1);
    EXPECT_EQ(std::tuple(nWidth, nHeight, nFrameTime), std::tuple(640, 480, 333333));
}

TEST(Preview, PauseFreezesThePictureAndRunResumesIt)
{
    CPreviewFixture fixture;
    ASSERT_TRUE(fixture.Start());
    ASSERT_EQ(fixture.m_engine.Pause(), CaptureOk);
    ProcessEventsFor(100);    // a frame under way when pausing may still land
    const GstClockTime frozen = fixture.m_newestPainted;
    ProcessEventsFor(400);
    EXPECT_EQ(fixture.m_newestPainted, frozen);
    EXPECT_TRUE(fixture.m_engine.GetFrames().CopyCurrentFrame()) << "the frozen frame stays readable";
    ASSERT_EQ(fixture.m_engine.Run(), CaptureOk);
    EXPECT_TRUE(fixture.WaitForNewFrame());
    EXPECT_EQ(fixture.m_engine.Stop(), CaptureOk);
}

// The zoom changes a frozen picture too: the window draws the held frame again at the new
// factor, and the frame copied for keeping follows it, without a new frame from the camera.
TEST(Preview, AFrozenPictureFollowsTheZoom)
{
    CPreviewFixture fixture;
    ASSERT_TRUE(fixture.Start());
    ASSERT_EQ(fixture.m_engine.Pause(), CaptureOk);
    ProcessEventsFor(100);    // a frame under way when pausing may still land
    const GstClockTime frozen = fixture.m_newestPainted;
    const QImage whole = fixture.Shown();
    const CFrameBlock wholeBlock = fixture.m_engine.GetFrames().CopyCurrentFrame();
    for (int nStep = 0; nStep < 4; ++nStep)
        fixture.m_engine.GetPicture().ZoomIn();
    ASSERT_TRUE(WaitFor([&] { return MeanDifference(fixture.Shown(), whole) > 5.0; }));
    EXPECT_EQ(fixture.m_newestPainted, frozen) << "no new frame was shown";
    EXPECT_LT(MeanDifference(fixture.Shown(), CentreEnlarged(whole)), 0.5 * MeanDifference(fixture.Shown(), whole));
    const CFrameBlock zoomedBlock = fixture.m_engine.GetFrames().CopyCurrentFrame();
    ASSERT_TRUE(wholeBlock && zoomedBlock);
    ASSERT_EQ(zoomedBlock.nSize, wholeBlock.nSize);
    EXPECT_NE(std::memcmp(zoomedBlock.pBytes.get(), wholeBlock.pBytes.get(), static_cast<size_t>(wholeBlock.nSize)), 0);
}

TEST(Preview, HiddenWindowAndOperationsWithoutAPipeline)
{
    CCaptureEngine engine;
    EXPECT_EQ(engine.Run(), CaptureNoObject);
    EXPECT_EQ(engine.Pause(), CaptureNoObject);
    EXPECT_EQ(engine.Stop(), CaptureNoObject);
    EXPECT_EQ(engine.SetVideoHidden(true), 0);
    EXPECT_EQ(engine.HandlePipelineEvents(nullptr), CaptureNoObject);
    EXPECT_FALSE(engine.GetFrames().CopyCurrentFrame());

    CPreviewFixture fixture;
    ASSERT_TRUE(fixture.Start());
    CVideoWindow* pWindow = fixture.m_engine.GetVideoWindow();
    EXPECT_EQ(fixture.m_engine.SetVideoHidden(true), CaptureOk);
    EXPECT_FALSE(pWindow->isVisible());
    // Placing does not show a window the program hid.
    fixture.m_engine.PlaceVideoWindow(&fixture.m_host, -1);
    EXPECT_FALSE(pWindow->isVisible());
    EXPECT_EQ(fixture.m_engine.SetVideoHidden(false), CaptureOk);
    EXPECT_TRUE(pWindow->isVisible());
}

// A camera that fails while the picture runs is reported once; the receiver releases the
// pipeline from inside the report, as the main window does, and the drain ends cleanly.
TEST(Preview, FailedCameraGivesExactlyOneDeviceLost)
{
    CPreviewFixture fixture;
    ASSERT_TRUE(fixture.Start());
    CEventReceiver receiver(fixture.m_engine);
    ASSERT_EQ(fixture.m_engine.SetEventWindow(&receiver), CaptureOk);
    receiver.m_onDeviceLost = [&] { fixture.m_engine.ReleasePipeline(); };

    ASSERT_TRUE(CVirtualDevices::FailCamera(kDocumentCameraPath));
    ASSERT_TRUE(WaitFor([&] { return receiver.m_nDeviceLost > 0; }));
    EXPECT_GE(receiver.m_nGraphNotify, 1);
    EXPECT_EQ(fixture.m_engine.HasVideoDevice(), 0);
    EXPECT_EQ(fixture.m_engine.HandlePipelineEvents(&receiver), CaptureNoObject);

    // Plugging it in again is no loss.
    ASSERT_TRUE(CVirtualDevices::AddCamera(kDocumentCameraPath));
    ProcessEventsFor(500);
    EXPECT_EQ(receiver.m_nDeviceLost, 1);
}

// Without the receiver releasing anything, the errors that follow the first one are not
// reported again.
TEST(Preview, OneReportPerCameraEvenWhenTheReceiverKeepsThePipeline)
{
    CPreviewFixture fixture;
    ASSERT_TRUE(fixture.Start());
    CEventReceiver receiver(fixture.m_engine);
    fixture.m_engine.SetEventWindow(&receiver);
    ASSERT_TRUE(CVirtualDevices::RemoveCamera(kDocumentCameraPath));
    ASSERT_TRUE(WaitFor([&] { return receiver.m_nDeviceLost > 0; }));
    // Stopping and running the dead camera again brings more errors, but no second report.
    fixture.m_engine.Stop();
    fixture.m_engine.Run();
    ProcessEventsFor(500);
    EXPECT_EQ(receiver.m_nDeviceLost, 1);
    fixture.m_engine.ClearEventWindow();
    CVirtualDevices::AddCamera(kDocumentCameraPath);
}

// The picture model holds the zoom and the contrast whether or not there is a pipeline: a
// chain built later takes them as they are.
TEST(Preview, AChainBuiltAfterThePictureChangedShowsItAsItIs)
{
    CPreviewFixture fixture;
    CPictureModel& picture = fixture.m_engine.GetPicture();
    picture.StepContrast();
    for (int nStep = 0; nStep < 4; ++nStep)
        picture.ZoomIn();
    ASSERT_TRUE(fixture.Start());
    EXPECT_DOUBLE_EQ(fixture.m_engine.GetView().dFactor, 2.0);
    ASSERT_TRUE(fixture.WaitForNewFrame());
    ASSERT_TRUE(fixture.WaitForNewFrame());
    EXPECT_EQ(BlackOrWhiteShare(fixture.Shown(), 0), 1.0) << "black and white has no greys";
}

TEST(Preview, ReleasePipelineForgetsTheDeviceButKeepsThePicture)
{
    CPreviewFixture fixture;
    ASSERT_TRUE(fixture.Start());
    CCaptureEngine& engine = fixture.m_engine;
    EXPECT_EQ(engine.ReleasePipeline(), 1);
    EXPECT_EQ(engine.GetPipeline(), nullptr);
    EXPECT_EQ(engine.GetVideoWindow(), nullptr);
    EXPECT_EQ(engine.HasVideoDevice(), 0);
    QString strDisplay, strFriendly;
    EXPECT_EQ(engine.GetVideoDeviceName(0, strDisplay, strFriendly), 0);
    EXPECT_FALSE(engine.GetFrames().CopyCurrentFrame());
    // The picture's state is the model's: it outlives the pipeline.
    EXPECT_TRUE(engine.GetPicture().ZoomIn());
    EXPECT_EQ(engine.GetPicture().GetZoom(), 1.25);
}

// Changing the camera as the camera menu does: stop, select, build, place, run.
TEST(Preview, AnotherCameraReplacesTheFirstInTheRunningPipeline)
{
    const std::string secondPath = "virtual:document-camera-2";
    CPreviewFixture fixture;
    ASSERT_TRUE(CVirtualDevices::AddCamera(secondPath, "Second camera"));
    ASSERT_TRUE(fixture.Start(0));
    CCaptureEngine& engine = fixture.m_engine;
    ASSERT_EQ(engine.Stop(), CaptureOk);
    ASSERT_EQ(engine.SelectVideoDevice(1), CaptureOk);
    engine.SetCaptureFormat(640, 480, 333333);
    ASSERT_EQ(engine.BuildPreview(), CaptureOk);
    ASSERT_EQ(engine.PlaceVideoWindow(&fixture.m_host, -1), CaptureOk);
    ASSERT_EQ(engine.Run(), CaptureOk);
    EXPECT_TRUE(fixture.WaitForNewFrame());
    EXPECT_EQ(engine.GetCurrentVideoDevice(), 1);
    // The turn stage is in the chain upright too, so that a turn needs no new chain.
    const std::vector<std::string> expected = {"Video Capture", "Turn Converter", "Turn", "Converter",
                                               "ThresholdRGB24", "Zoom InOut", "Sample Grabber"};
    EXPECT_EQ(ChainFromCamera(engine.GetPipeline()), expected);
    // Only one camera is left in the pipeline.
    int nCameras = 0;
    GstIterator* pSources = gst_bin_iterate_sources(GST_BIN(engine.GetPipeline()));
    GValue item = G_VALUE_INIT;
    while (gst_iterator_next(pSources, &item) == GST_ITERATOR_OK)
    {
        ++nCameras;
        g_value_reset(&item);
    }
    g_value_unset(&item);
    gst_iterator_free(pSources);
    EXPECT_EQ(nCameras, 1);
    engine.Stop();
    CVirtualDevices::RemoveCamera(secondPath);
}
