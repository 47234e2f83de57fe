/*
 * Checks the virtual camera and microphone through GStreamer's own device monitors. A stub
 * provider adds one real-looking camera and microphone, so that the listing order can be compared
 * with the virtual devices. The other tests either plug a camera in and out while a monitor runs
 * and follow its bus messages, or go from a listed device to an element, a pipeline and the
 * samples an appsink receives. Device registrations are shared by the whole process, so the
 * hot-plug test uses a path of its own and removes its camera at the end.
 */
#include "GstTestSupport.h"
#include "VirtualDevices.h"

#include <gst/audio/audio.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

// A stand-in for a system provider with one real camera and one real microphone, ranked as
// system providers are.
struct TestRealDevice
{
    // GObject casts between a type and its parent by address, so the parent instance has to stay
    // the first member.
    GstDevice m_parent;
};
struct TestRealDeviceClass
{
    GstDeviceClass m_parent;
};
// The macro generates test_real_device_get_type() and refers to both init functions by name, so
// they have to exist even though they do nothing.
G_DEFINE_TYPE(TestRealDevice, test_real_device, GST_TYPE_DEVICE)
static void test_real_device_class_init(TestRealDeviceClass*) {}
static void test_real_device_init(TestRealDevice*) {}

struct TestRealProvider
{
    GstDeviceProvider m_parent;
};
struct TestRealProviderClass
{
    GstDeviceProviderClass m_parent;
};
// The macro also declares the class and instance init functions, which is why they can be defined
// further down, after the probe function they need.
G_DEFINE_TYPE(TestRealProvider, test_real_provider, GST_TYPE_DEVICE_PROVIDER)

static GstDevice* NewRealDevice(const char* pszName, const char* pszClass, const char* pszPath, const char* pszCaps)
{
    GstStructure* pProperties = gst_structure_new("test-real-device", "device.path", G_TYPE_STRING, pszPath, nullptr);
    GstCaps* pCaps = gst_caps_from_string(pszCaps);
    auto* pDevice = GST_DEVICE(g_object_new(test_real_device_get_type(), "display-name", pszName, "device-class",
                                            pszClass, "caps", pCaps, "properties", pProperties, nullptr));
    // The device keeps its own reference to the caps and its own copy of the structure, so the
    // ones made here are released.
    gst_caps_unref(pCaps);
    gst_structure_free(pProperties);
    // A new GstObject starts with a floating reference. Sinking it gives a full reference, which
    // passes to whoever receives the probed list.
    return GST_DEVICE(gst_object_ref_sink(pDevice));
}

// Makes new device objects on each call and keeps none, so the list and its references belong to
// the caller.
static GList* test_real_provider_probe(GstDeviceProvider*)
{
    GList* pDevices = nullptr;
    pDevices = g_list_append(pDevices, NewRealDevice("Real camera", "Video/Source", "/dev/video-real", "video/x-raw"));
    pDevices = g_list_append(pDevices, NewRealDevice("Real microphone", "Audio/Source", "real-microphone", "audio/x-raw"));
    return pDevices;
}
static void test_real_provider_class_init(TestRealProviderClass* klass)
{
    auto* provider_class = GST_DEVICE_PROVIDER_CLASS(klass);
    provider_class->probe = test_real_provider_probe;
    // Monitors match their class filter against the parts of this class string, so it has to name
    // Source, Video and Audio for both filters used below. The strings are kept without a copy,
    // which is fine for literals.
    gst_device_provider_class_set_static_metadata(provider_class, "Real devices", "Source/Video/Audio",
                                                  "Stands in for a system provider", "Talwick tests");
}
static void test_real_provider_init(TestRealProvider*) {}

namespace
{
class VirtualDevicesTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // GStreamer has to be initialised before providers can be registered. Both steps run once,
        // ahead of the first test.
        gst_init(nullptr, nullptr);
        ASSERT_TRUE(RegisterVirtualDevices());
    }
};

// Waits for a device-added or device-removed message about sPath on the monitor's bus.
bool WaitForDeviceMessage(GstBus* pBus, GstMessageType type, const std::string& sPath)
{
    // Messages about other devices or of the other kind are taken off the bus and dropped, so
    // callers have to wait for events in the order in which they happen. The loop ends at the
    // wanted message or when one wait brings nothing.
    for (;;) {
        CGstMessagePtr pMessage = WaitForMessage(
            pBus, static_cast<GstMessageType>(GST_MESSAGE_DEVICE_ADDED | GST_MESSAGE_DEVICE_REMOVED), 3);
        if (pMessage == nullptr)
            return false;
        GstDevice* pDevice = nullptr;
        if (GST_MESSAGE_TYPE(pMessage.get()) == GST_MESSAGE_DEVICE_ADDED)
            gst_message_parse_device_added(pMessage.get(), &pDevice);
        else
            gst_message_parse_device_removed(pMessage.get(), &pDevice);
        // Parsing hands out a new reference to the device. The owner releases it at the end of
        // each round, whichever way the round ends.
        const CGstObjectPtr<GstDevice> pOwned(pDevice);
        if (GST_MESSAGE_TYPE(pMessage.get()) == type && DevicePath(pDevice) == sPath)
            return true;
    }
}

// Asks the monitor for a fresh list on each call, so the answer reflects the moment of the call.
bool IsListed(GstDeviceMonitor* pMonitor, const std::string& sPath)
{
    const CDeviceListPtr pDevices(gst_device_monitor_get_devices(pMonitor));
    for (GList* pItem = pDevices.get(); pItem != nullptr; pItem = pItem->next) {
        if (DevicePath(GST_DEVICE(pItem->data)) == sPath)
            return true;
    }
    return false;
}

// The result is borrowed from the list, so the list has to outlive it. It is null when no device
// has the path.
GstDevice* FindDevice(GList* pDevices, const std::string& sPath)
{
    for (GList* pItem = pDevices; pItem != nullptr; pItem = pItem->next) {
        if (DevicePath(GST_DEVICE(pItem->data)) == sPath)
            return GST_DEVICE(pItem->data);
    }
    return nullptr;
}

TEST_F(VirtualDevicesTest, MonitorsListTheVirtualDevicesAfterTheRealOnes)
{
    // The registration lasts for the rest of the process, so tests that run later also see these
    // two devices and have to pick theirs by path.
    ASSERT_TRUE(gst_device_provider_register(nullptr, "testrealdevices", GST_RANK_PRIMARY, test_real_provider_get_type()));
    for (const auto& [pszClass, pszReal, pszVirtual] :
         {std::tuple{"Video/Source", "/dev/video-real", kDocumentCameraPath},
          std::tuple{"Audio/Source", "real-microphone", kMicrophonePath}}) {
        SCOPED_TRACE(pszClass);
        const std::vector<CListedDevice> devices = ListDevices({pszClass});
        // Gives the index in the list, or the list's size when the path is absent. With two
        // devices and no virtual one, nVirtual would be 2 and 0 < 2 would pass as a correct order,
        // so both indexes are first checked against the size.
        auto position = [&](const std::string& sPath) {
            return std::find_if(devices.begin(), devices.end(),
                                [&](const CListedDevice& device) { return device.m_sPath == sPath; }) -
                   devices.begin();
        };
        const auto nReal = position(pszReal);
        const auto nVirtual = position(pszVirtual);
        ASSERT_LT(nReal, static_cast<long>(devices.size()));
        ASSERT_LT(nVirtual, static_cast<long>(devices.size()));
        EXPECT_LT(nReal, nVirtual);
        for (const CListedDevice& device : devices)
            EXPECT_EQ(device.m_sClass, pszClass) << device.m_sName;
    }
}

TEST_F(VirtualDevicesTest, HotPlugReachesARunningMonitor)
{
    const std::string sPath = "virtual:document-camera-hotplug";
    const CGstObjectPtr<GstDeviceMonitor> pMonitor(gst_device_monitor_new());
    gst_device_monitor_add_filter(pMonitor.get(), "Video/Source", nullptr);
    // The monitor has to run before the camera is plugged in, since the test is about changes
    // reported to it and not about its first listing.
    ASSERT_TRUE(gst_device_monitor_start(pMonitor.get()));
    const CGstBusPtr pBus(gst_device_monitor_get_bus(pMonitor.get()));

    ASSERT_TRUE(CVirtualDevices::AddCamera(sPath, "Second camera (virtual)"));
    EXPECT_TRUE(WaitForDeviceMessage(pBus.get(), GST_MESSAGE_DEVICE_ADDED, sPath));
    // The list is read after the message has come, so the monitor has already dealt with the
    // arrival.
    EXPECT_TRUE(IsListed(pMonitor.get(), sPath));

    ASSERT_TRUE(CVirtualDevices::RemoveCamera(sPath));
    EXPECT_TRUE(WaitForDeviceMessage(pBus.get(), GST_MESSAGE_DEVICE_REMOVED, sPath));
    EXPECT_FALSE(IsListed(pMonitor.get(), sPath));

    // A failed camera stays listed until it is plugged in again, which a monitor sees as a
    // removal and an arrival.
    ASSERT_TRUE(CVirtualDevices::AddCamera(sPath));
    EXPECT_TRUE(WaitForDeviceMessage(pBus.get(), GST_MESSAGE_DEVICE_ADDED, sPath));
    ASSERT_TRUE(CVirtualDevices::FailCamera(sPath));
    EXPECT_TRUE(IsListed(pMonitor.get(), sPath));
    ASSERT_TRUE(CVirtualDevices::AddCamera(sPath));
    // The removal is awaited first because a wait for the arrival would drop the removal message
    // on its way.
    EXPECT_TRUE(WaitForDeviceMessage(pBus.get(), GST_MESSAGE_DEVICE_REMOVED, sPath));
    EXPECT_TRUE(WaitForDeviceMessage(pBus.get(), GST_MESSAGE_DEVICE_ADDED, sPath));
    EXPECT_TRUE(IsListed(pMonitor.get(), sPath));

    EXPECT_TRUE(CVirtualDevices::RemoveCamera(sPath));
    gst_device_monitor_stop(pMonitor.get());
}

TEST_F(VirtualDevicesTest, RefusesHotPlugRequestsThatMatchNoCamera)
{
    EXPECT_FALSE(CVirtualDevices::AddCamera(kDocumentCameraPath)) << "already plugged in and working";
    EXPECT_FALSE(CVirtualDevices::AddCamera(""));
    // The microphone's path belongs to a device that exists but is no camera, so it has to be
    // refused just like an unknown path.
    for (const char* pszPath : {"virtual:no-such-camera", kMicrophonePath}) {
        EXPECT_FALSE(CVirtualDevices::RemoveCamera(pszPath)) << pszPath;
        EXPECT_FALSE(CVirtualDevices::FailCamera(pszPath)) << pszPath;
    }
}

TEST_F(VirtualDevicesTest, TheCameraDeviceCreatesASourceOfItsOwnCamera)
{
    const CGstObjectPtr<GstDeviceMonitor> pMonitor(gst_device_monitor_new());
    gst_device_monitor_add_filter(pMonitor.get(), "Video/Source", nullptr);
    // This monitor is never started: asking it for devices then probes the providers once.
    const CDeviceListPtr pDevices(gst_device_monitor_get_devices(pMonitor.get()));
    GstDevice* pDevice = FindDevice(pDevices.get(), kDocumentCameraPath);
    ASSERT_NE(pDevice, nullptr);

    const CGstElementPtr pPipeline = OwnGstObject(gst_pipeline_new(nullptr));
    GstElement* pSource = gst_device_create_element(pDevice, "camera");
    GstElement* pSink = gst_element_factory_make("appsink", nullptr);
    ASSERT_NE(pSource, nullptr);
    gchar* pszPath = nullptr;
    g_object_get(pSource, "device-path", &pszPath, nullptr);
    EXPECT_STREQ(pszPath, kDocumentCameraPath);
    g_free(pszPath);

    // The bin takes over the floating references of both elements, so the raw pointers stay usable
    // for as long as the pipeline lives.
    gst_bin_add_many(GST_BIN(pPipeline.get()), pSource, pSink, nullptr);
    ASSERT_TRUE(gst_element_link(pSource, pSink));
    // A start may also be reported as asynchronous or without preroll, so failure is the one
    // result refused here.
    ASSERT_NE(gst_element_set_state(pPipeline.get(), GST_STATE_PLAYING), GST_STATE_CHANGE_FAILURE);
    // The time limit keeps a silent camera from hanging the test: the sample is null on timeout or
    // end of stream.
    const CGstSamplePtr pSample(gst_app_sink_try_pull_sample(GST_APP_SINK(pSink), 5 * GST_SECOND));
    ASSERT_NE(pSample, nullptr);
    GstVideoInfo info;
    ASSERT_TRUE(gst_video_info_from_caps(&info, gst_sample_get_caps(pSample.get())));
    // No caps filter stands between camera and sink, so these checks show the format the camera
    // settles on when nothing is asked of it.
    EXPECT_EQ(GST_VIDEO_INFO_FORMAT(&info), GST_VIDEO_FORMAT_BGR);
    EXPECT_EQ(GST_VIDEO_INFO_WIDTH(&info), 640);
    EXPECT_EQ(GST_VIDEO_INFO_HEIGHT(&info), 480);
    gst_element_set_state(pPipeline.get(), GST_STATE_NULL);
}

TEST_F(VirtualDevicesTest, TheMicrophoneGivesASteadyTone)
{
    const CGstObjectPtr<GstDeviceMonitor> pMonitor(gst_device_monitor_new());
    gst_device_monitor_add_filter(pMonitor.get(), "Audio/Source", nullptr);
    const CDeviceListPtr pDevices(gst_device_monitor_get_devices(pMonitor.get()));
    GstDevice* pDevice = FindDevice(pDevices.get(), kMicrophonePath);
    ASSERT_NE(pDevice, nullptr);

    const CGstElementPtr pPipeline = OwnGstObject(gst_pipeline_new(nullptr));
    GstElement* pSource = gst_device_create_element(pDevice, "microphone");
    GstElement* pSink = gst_element_factory_make("appsink", nullptr);
    ASSERT_NE(pSource, nullptr);
    gst_bin_add_many(GST_BIN(pPipeline.get()), pSource, pSink, nullptr);
    ASSERT_TRUE(gst_element_link(pSource, pSink));
    ASSERT_NE(gst_element_set_state(pPipeline.get(), GST_STATE_PLAYING), GST_STATE_CHANGE_FAILURE);

    // A tenth of a second of sound: a 440 Hz sine crosses zero about 88 times in it.
    std::vector<int16_t> samples;
    GstClockTime tLast = GST_CLOCK_TIME_NONE;
    // Buffers may be of any length, so they are gathered until 0.1 s at 48000 samples per second
    // is there, which is 4800 samples.
    while (samples.size() < 4800) {
        const CGstSamplePtr pSample(gst_app_sink_try_pull_sample(GST_APP_SINK(pSink), 5 * GST_SECOND));
        ASSERT_NE(pSample, nullptr);
        GstAudioInfo info;
        ASSERT_TRUE(gst_audio_info_from_caps(&info, gst_sample_get_caps(pSample.get())));
        EXPECT_EQ(GST_AUDIO_INFO_FORMAT(&info), GST_AUDIO_FORMAT_S16LE);
        EXPECT_EQ(GST_AUDIO_INFO_RATE(&info), 48000);
        EXPECT_EQ(GST_AUDIO_INFO_CHANNELS(&info), 1);
        GstBuffer* pBuffer = gst_sample_get_buffer(pSample.get());
        // The first buffer has no predecessor, and GST_CLOCK_TIME_NONE is the largest clock value,
        // so comparing with it would fail.
        if (GST_CLOCK_TIME_IS_VALID(tLast)) {
            EXPECT_GT(GST_BUFFER_PTS(pBuffer), tLast);
        }
        tLast = GST_BUFFER_PTS(pBuffer);
        GstMapInfo map;
        ASSERT_TRUE(gst_buffer_map(pBuffer, &map, GST_MAP_READ));
        const auto* pData = reinterpret_cast<const int16_t*>(map.data);
        // The map size is in bytes, two for each sample. The samples are copied before the unmap
        // because the pointer is not valid after it.
        samples.insert(samples.end(), pData, pData + map.size / sizeof(int16_t));
        gst_buffer_unmap(pBuffer, &map);
    }
    gst_element_set_state(pPipeline.get(), GST_STATE_NULL);

    // The last buffer may run past the end, and extra samples would raise the number of crossings,
    // so the excess is cut off.
    samples.resize(4800);
    int nCrossings = 0;
    for (size_t i = 1; i < samples.size(); ++i)
        nCrossings += (samples[i - 1] < 0) != (samples[i] < 0);
    // 440 Hz gives 44 cycles in 0.1 s with two sign changes each. The margin of 3 allows for where
    // in its cycle the tone begins and ends.
    EXPECT_NEAR(nCrossings, 88, 3);
    // The count of crossings says nothing about loudness, so the peak is checked too, on a 16-bit
    // scale that ends at 32767.
    EXPECT_GT(*std::max_element(samples.begin(), samples.end()), 5000);
}
}
