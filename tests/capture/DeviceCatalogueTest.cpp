/*
 * Checks how the engine lists, names, selects and binds cameras and microphones, and how a device
 * path is turned into a stable one. The engine tests first restrict the visible devices, then
 * enumerate, create the pipeline and select by index. They compare what the engine reports with
 * what really sits in the pipeline, because the two can differ. The last test needs no engine and
 * works on files and links in a temporary folder.
 */
#include "CaptureTestSupport.h"
#include "DeviceCatalogue.h"
#include "VirtualDevices.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace
{
bool PipelineHas(const CCaptureEngine& engine, const char* name)
{
    // The lookup returns a new reference, which is dropped at once; afterwards the pointer is
    // compared with null but not followed. An engine without a pipeline gives false.
    GstElement* pElement = engine.GetPipeline() ? gst_bin_get_by_name(GST_BIN(engine.GetPipeline()), name) : nullptr;
    if (pElement)
        gst_object_unref(pElement);
    return pElement != nullptr;
}

// The identity of the camera whose source sits in the "Video Capture" bin.
std::string BoundCameraPath(const CCaptureEngine& engine)
{
    // The pipeline must exist before this call. A missing bin, a bin without a source and a source
    // without a path all give an empty string.
    GstElement* pCapture = gst_bin_get_by_name(GST_BIN(engine.GetPipeline()), "Video Capture");
    if (!pCapture)
        return {};
    std::string path;
    GstIterator* pSources = gst_bin_iterate_sources(GST_BIN(pCapture));
    GValue item = G_VALUE_INIT;
    // The first source is enough. The value is filled only when the iterator returns OK, so it is
    // unset only in this branch, which drops its reference to the element.
    if (gst_iterator_next(pSources, &item) == GST_ITERATOR_OK)
    {
        gchar* pPath = nullptr;
        // g_object_get hands out a copy of the string, so it has to be freed here.
        g_object_get(g_value_get_object(&item), "device-path", &pPath, nullptr);
        path = pPath ? pPath : "";
        g_free(pPath);
        g_value_unset(&item);
    }
    gst_iterator_free(pSources);
    gst_object_unref(pCapture);
    return path;
}
}

TEST(DeviceCatalogue, WithoutDevicesNothingIsListedOrSelected)
{
    UseVirtualDevicesOnly(false);
    CCaptureEngine engine;
    EXPECT_EQ(engine.EnumVideoDevices(), 0);
    EXPECT_EQ(engine.EnumAudioDevices(), 0);
    EXPECT_EQ(engine.HasVideoDevice(), 0);
    EXPECT_EQ(engine.GetCurrentVideoDevice(), -1);
    engine.CreatePipeline();
    // Index 0 is already past the end of an empty list. The child count below shows that a refused
    // selection adds nothing to the pipeline.
    EXPECT_EQ(engine.SelectVideoDevice(0), CaptureFailed);
    EXPECT_EQ(engine.SelectAudioDevice(0), CaptureFailed);
    EXPECT_EQ(GST_BIN_NUMCHILDREN(GST_BIN(engine.GetPipeline())), 0);
    int nWidth = 0, nHeight = 0;
    std::int32_t nFrameTime = 0;
    EXPECT_EQ(engine.GetCaptureFormat(nWidth, nHeight, nFrameTime), 0);
}

TEST(DeviceCatalogue, ListsTheVirtualDevicesWithTheirNames)
{
    UseVirtualDevicesOnly(true);
    CCaptureEngine engine;
    ASSERT_EQ(engine.EnumVideoDevices(), 1);
    QString strDisplay, strFriendly;
    ASSERT_EQ(engine.GetVideoDeviceName(0, strDisplay, strFriendly), 1);
    // The display name carries the device path, which identifies the device; the friendly name is
    // the one people read.
    EXPECT_EQ(strDisplay, QString::fromUtf8(kDocumentCameraPath));
    EXPECT_EQ(strFriendly, QString::fromUtf8(kDocumentCameraName));
    ASSERT_EQ(engine.EnumAudioDevices(), 1);
    ASSERT_EQ(engine.GetAudioDeviceName(0, strDisplay, strFriendly), 1);
    EXPECT_EQ(strDisplay, QString::fromUtf8(kMicrophonePath));
    EXPECT_EQ(strFriendly, QString::fromUtf8(kMicrophoneName));

    engine.CreatePipeline();
    EXPECT_EQ(engine.SelectAudioDevice(0), CaptureOk);
    EXPECT_TRUE(PipelineHas(engine, "Audio Capture"));
    EXPECT_EQ(engine.SelectVideoDevice(0), CaptureOk);
    EXPECT_TRUE(PipelineHas(engine, "Video Capture"));
    EXPECT_EQ(engine.HasVideoDevice(), 1);
    EXPECT_EQ(engine.GetCurrentVideoDevice(), 0);
}

TEST(DeviceCatalogue, IndexesOutsideTheListsAreRefused)
{
    UseVirtualDevicesOnly(true);
    CCaptureEngine engine;
    // The count is the first index past the end. It serves for microphones as well, because the
    // virtual set has one camera and one microphone.
    const int nCount = engine.EnumVideoDevices();
    engine.EnumAudioDevices();
    // The marker text shows that a refused index leaves both output strings untouched.
    QString strDisplay = "unchanged", strFriendly = "unchanged";
    EXPECT_EQ(engine.GetVideoDeviceName(nCount, strDisplay, strFriendly), 0);
    EXPECT_EQ(engine.GetAudioDeviceName(-1, strDisplay, strFriendly), 0);
    EXPECT_EQ(strDisplay, "unchanged");
    EXPECT_EQ(strFriendly, "unchanged");
    engine.CreatePipeline();
    for (const int nIndex : {-1, nCount})
    {
        EXPECT_EQ(engine.SelectVideoDevice(nIndex), CaptureFailed) << nIndex;
        EXPECT_EQ(engine.SelectAudioDevice(nIndex), CaptureFailed) << nIndex;
    }
    EXPECT_EQ(engine.HasVideoDevice(), 0);
    EXPECT_EQ(GST_BIN_NUMCHILDREN(GST_BIN(engine.GetPipeline())), 0);
}

// Two cameras of one model share their friendly name; the display name tells them apart,
// also after the list's order changed.
TEST(DeviceCatalogue, CamerasWithTheSameFriendlyNameAreToldApart)
{
    UseVirtualDevicesOnly(true);
    const std::string secondPath = "virtual:document-camera-2";
    ASSERT_TRUE(CVirtualDevices::AddCamera(secondPath));
    CCaptureEngine engine;
    ASSERT_EQ(engine.EnumVideoDevices(), 2);
    QString strFirst, strSecond, strFirstFriendly, strSecondFriendly;
    engine.GetVideoDeviceName(0, strFirst, strFirstFriendly);
    engine.GetVideoDeviceName(1, strSecond, strSecondFriendly);
    EXPECT_EQ(strFirstFriendly, strSecondFriendly);
    EXPECT_NE(strFirst, strSecond);
    EXPECT_EQ(engine.FindVideoDevice(strSecond), 1);
    EXPECT_EQ(engine.FindVideoDevice(strSecond.toUpper()), -1) << "finding compares exactly";

    engine.CreatePipeline();
    ASSERT_EQ(engine.SelectVideoDevice(1), CaptureOk);
    EXPECT_EQ(engine.GetCurrentVideoDevice(), 1);
    // Reads the path from the source element itself, so a wrong binding would show even if the
    // engine reported the right index.
    EXPECT_EQ(BoundCameraPath(engine), secondPath);
    // The first camera goes: the selected one is now first in the list.
    ASSERT_TRUE(CVirtualDevices::RemoveCamera(kDocumentCameraPath));
    ASSERT_EQ(engine.EnumVideoDevices(), 1);
    // The selection follows the camera and not its position: it was index 1 of two and is now
    // index 0 of one.
    EXPECT_EQ(engine.GetCurrentVideoDevice(), 0);
    // Puts the single original camera back, since the set of virtual cameras outlives this engine
    // and other tests count on it.
    CVirtualDevices::AddCamera(kDocumentCameraPath);
    CVirtualDevices::RemoveCamera(secondPath);
}

// Binding looks a device up by its display name without regard to case, so of two names
// that differ only in case the first listed is bound.
TEST(DeviceCatalogue, BindingMatchesTheDisplayNameIgnoringCase)
{
    UseVirtualDevicesOnly(true);
    ASSERT_TRUE(CVirtualDevices::AddCamera("virtual:Camera-A", "First"));
    ASSERT_TRUE(CVirtualDevices::AddCamera("virtual:camera-a", "Second"));
    CCaptureEngine engine;
    ASSERT_EQ(engine.EnumVideoDevices(), 3);
    engine.CreatePipeline();
    // Index 2 is the camera with the lower-case path, yet the source that gets bound is the one
    // with the capital letters, listed before it.
    ASSERT_EQ(engine.SelectVideoDevice(2), CaptureOk);
    EXPECT_EQ(BoundCameraPath(engine), "virtual:Camera-A");
    // The names stored are those of the index asked for.
    EXPECT_EQ(engine.GetCurrentVideoDevice(), 2);
    // Finding compares exactly, so it passes over the earlier name that differs in case and gives
    // 2.
    EXPECT_EQ(engine.FindVideoDevice("virtual:camera-a"), 2);
}

TEST(DeviceCatalogue, StablePathPrefersTheByIdLink)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString strDevice = folder.filePath("video7");
    QFile device(strDevice);
    // An ordinary empty file is enough here, as the link only has to lead to an existing path.
    ASSERT_TRUE(device.open(QIODevice::WriteOnly));
    device.close();
    const QString strById = folder.filePath("by-id");
    ASSERT_TRUE(QDir().mkpath(strById));
    const QString strLink = strById + "/usb-Maker_Camera_0001-video-index0";
    ASSERT_TRUE(QFile::link(strDevice, strLink));
    // This link leads to a file that does not exist, so the search has to pass over an entry that
    // belongs to another device.
    ASSERT_TRUE(QFile::link(folder.filePath("elsewhere"), strById + "/usb-Other-video-index0"));

    EXPECT_EQ(CDeviceCatalogue::StableDevicePath(strDevice, strById), strLink);
    // Without a matching link, or without the folder of links at all, the path comes back as it
    // was given.
    EXPECT_EQ(CDeviceCatalogue::StableDevicePath(folder.filePath("video8"), strById), folder.filePath("video8"));
    EXPECT_EQ(CDeviceCatalogue::StableDevicePath(strDevice, folder.filePath("missing")), strDevice);
}
