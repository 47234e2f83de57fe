// The stereo stage behind real side-by-side stereo cameras: put in only for a camera the
// stereo camera control component reports stereo and that brings no stage of its own, kept
// at the component's values, and the camera's formats given one eye wide. A "real" camera
// here is a device of a test provider with a /dev path, found through a camera list and a
// device tree of the test's own; its element reads the virtual stereo camera's sensor.

#include "CaptureTestSupport.h"
#include "MediaProbe.h"
#include "StereoCameraComponent.h"
#include "StereoCameraSrc.h"
#include "VirtualDevices.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace
{
constexpr const char* ListedCameraPath = "/dev/video42";      // 1234:abcd, listed left-right
constexpr const char* UnlistedCameraPath = "/dev/video43";    // 1234:0001, not listed
constexpr const char* StageName = "Stereo Stage";
constexpr std::int32_t FrameTime30 = 333333;

// ---- A device provider of "real" USB cameras -------------------------------------------

struct TestUsbCamera
{
    GstDevice parent;
    gchar* pszPath;
};
struct TestUsbCameraClass
{
    GstDeviceClass parent_class;
};
G_DEFINE_TYPE(TestUsbCamera, test_usb_camera, GST_TYPE_DEVICE)

// The camera sends the virtual stereo camera's side-by-side frames, without its stage.
GstElement* test_usb_camera_create_element(GstDevice*, const gchar* name)
{
    GstElement* pSource = gst_element_factory_make(kStereoCameraSrcFactoryName, name);
    if (pSource)
        g_object_set(pSource, "device-path", kStereoCameraPath, nullptr);
    return pSource;
}

void test_usb_camera_finalize(GObject* object)
{
    g_free(reinterpret_cast<TestUsbCamera*>(object)->pszPath);
    G_OBJECT_CLASS(test_usb_camera_parent_class)->finalize(object);
}

void test_usb_camera_class_init(TestUsbCameraClass* klass)
{
    G_OBJECT_CLASS(klass)->finalize = test_usb_camera_finalize;
    GST_DEVICE_CLASS(klass)->create_element = test_usb_camera_create_element;
}

void test_usb_camera_init(TestUsbCamera*) {}

GstDevice* NewUsbCamera(const char* pszPath, const char* pszName)
{
    const CGstCapsPtr pCaps(gst_caps_from_string(
        "video/x-raw, format=BGR, width=1280, height=480, framerate=30/1, pixel-aspect-ratio=1/1;"
        "video/x-raw, format=BGR, width=2560, height=960, framerate=30/1, pixel-aspect-ratio=1/1"));
    GstStructure* pProperties = gst_structure_new("test-usb-camera", "api.v4l2.path", G_TYPE_STRING, pszPath, nullptr);
    auto* pDevice = static_cast<TestUsbCamera*>(g_object_new(test_usb_camera_get_type(), "display-name", pszName,
                                                             "caps", pCaps.get(), "device-class", "Video/Source",
                                                             "properties", pProperties, nullptr));
    gst_structure_free(pProperties);
    pDevice->pszPath = g_strdup(pszPath);
    return GST_DEVICE(pDevice);
}

struct TestUsbProvider
{
    GstDeviceProvider parent;
};
struct TestUsbProviderClass
{
    GstDeviceProviderClass parent_class;
};
G_DEFINE_TYPE(TestUsbProvider, test_usb_provider, GST_TYPE_DEVICE_PROVIDER)

GList* test_usb_provider_probe(GstDeviceProvider*)
{
    GList* pDevices = nullptr;
    pDevices = g_list_append(pDevices, gst_object_ref_sink(NewUsbCamera(ListedCameraPath, "USB stereo camera")));
    pDevices = g_list_append(pDevices, gst_object_ref_sink(NewUsbCamera(UnlistedCameraPath, "USB camera")));
    return pDevices;
}

void test_usb_provider_class_init(TestUsbProviderClass* klass)
{
    GST_DEVICE_PROVIDER_CLASS(klass)->probe = test_usb_provider_probe;
    gst_device_provider_class_set_static_metadata(GST_DEVICE_PROVIDER_CLASS(klass), "Test USB cameras",
                                                  "Source/Video", "Cameras with /dev paths for the tests", "Talwick");
}

void test_usb_provider_init(TestUsbProvider*) {}

constexpr const char* ProviderName = "talwicktestusbcameras";

// Device monitors see the test's USB cameras beside the virtual devices from Plug() until the
// object goes. UseVirtualDevicesOnly (as a preview fixture calls it) hides them again.
class CUsbCameras
{
public:
    CUsbCameras()
    {
        static const bool bRegistered =
            gst_device_provider_register(nullptr, ProviderName, GST_RANK_NONE, test_usb_provider_get_type());
        EXPECT_TRUE(bRegistered);
    }
    ~CUsbCameras() { SetRank(GST_RANK_NONE); }

    static void Plug() { SetRank(GST_RANK_PRIMARY); }

private:
    static void SetRank(guint nRank)
    {
        GstPluginFeature* pFeature = gst_registry_lookup_feature(gst_registry_get(), ProviderName);
        if (pFeature)
        {
            gst_plugin_feature_set_rank(pFeature, nRank);
            gst_object_unref(pFeature);
        }
    }
};

// ---- The fixture ---------------------------------------------------------------------

void WriteFile(const QString& path, const QByteArray& text)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
}

class StereoStage : public testing::Test
{
protected:
    StereoStage()
    {
        CVirtualDevices::AddCamera(kDocumentCameraPath);
        CVirtualDevices::AddStereoCamera(kStereoCameraPath);
        // The device tree: both cameras on USB, only the first one in the camera list.
        const QString sysfs = m_folder.filePath(QStringLiteral("sys"));
        WriteFile(sysfs + "/class/video4linux/video42/device/idVendor", "1234\n");
        WriteFile(sysfs + "/class/video4linux/video42/device/idProduct", "abcd\n");
        WriteFile(sysfs + "/class/video4linux/video43/device/idVendor", "1234\n");
        WriteFile(sysfs + "/class/video4linux/video43/device/idProduct", "0001\n");
        m_listPath = m_folder.filePath(QStringLiteral("stereo-cameras.conf")).toStdString();
        m_sysfsRoot = sysfs.toStdString();
        WriteFile(QString::fromStdString(m_listPath), "1234:abcd  left-right\n");
    }
    ~StereoStage() override
    {
        m_real.m_engine.ReleasePipeline();
        m_virtual.m_engine.ReleasePipeline();
        CVirtualDevices::RemoveStereoCamera(kStereoCameraPath);
    }

    std::unique_ptr<IStereoDeviceLocator> Locator() const
    {
        return CreateStereoDeviceLocator(m_listPath, m_sysfsRoot);
    }

    // Writes the stereo values of the camera through the component.
    void SetStereo(const std::string& path, int nEnable, int nMode, int nColour, int nSwap, int nOffsetX)
    {
        std::unique_ptr<CStereoDevice> pDevice;
        ASSERT_GE(Locator()->FindDevice(path.c_str(), static_cast<int>(path.size()), &pDevice, nullptr), 0) << path;
        const std::unique_ptr<IStereoCameraControl> pControl = CreateStereoCameraControl();
        pControl->AttachDevice(pDevice.get());
        const std::pair<std::uint32_t, int> values[] = {
            {STEREO_PROP_ENABLE, nEnable}, {STEREO_PROP_MODE, nMode},         {STEREO_PROP_COLOUR, nColour},
            {STEREO_PROP_SWAP_EYES, nSwap}, {STEREO_PROP_OFFSET_X, nOffsetX}, {STEREO_PROP_OFFSET_Y, 0},
        };
        for (const auto& [nProperty, nValue] : values)
            ASSERT_GE(pControl->SetProperty(&kStereoPropertySet, 1, nValue, 0, nProperty, 0, 0), 0) << nProperty;
    }

    // Starts the camera with that display name in the preview, at one eye's 640 x 480.
    bool Start(CPreviewFixture& preview, const char* pszPath)
    {
        CUsbCameras::Plug();
        preview.m_engine.SetStereoDeviceLocator(Locator());
        preview.m_engine.EnumVideoDevices();
        const int nIndex = preview.m_engine.FindVideoDevice(QString::fromUtf8(pszPath));
        return nIndex >= 0 && preview.Start(nIndex, 640, 480);
    }

    static bool HasStage(const CCaptureEngine& engine)
    {
        const CGstElementPtr pStage(gst_bin_get_by_name(GST_BIN(engine.GetPipeline()), StageName));
        return pStage != nullptr;
    }

    // Share of the bytes that differ; 1 for frames of different sizes. Each camera draws its
    // moving reading line over a few rows at its own pace.
    static double Differs(const std::string& a, const std::string& b)
    {
        if (a.size() != b.size() || a.empty())
            return 1.0;
        size_t nDiffering = 0;
        for (size_t i = 0; i < a.size(); ++i)
            nDiffering += a[i] != b[i];
        return static_cast<double>(nDiffering) / static_cast<double>(a.size());
    }

    static std::string FrameOf(const CCaptureEngine& engine)
    {
        const CFrameBlock frame = engine.GetFrames().CopyCurrentFrame();
        return frame ? std::string(reinterpret_cast<const char*>(frame.pBytes.get()), static_cast<size_t>(frame.nSize))
                     : std::string();
    }

    QTemporaryDir m_folder;
    std::string m_listPath;
    std::string m_sysfsRoot;
    CPreviewFixture m_real;
    CPreviewFixture m_virtual;
    CUsbCameras m_usbCameras;
};

TEST_F(StereoStage, OnlyAListedCameraWithoutItsOwnStageGetsOne)
{
    const struct
    {
        const char* pszPath;
        bool bStage;
        int nFrameWidth;    // of the frames behind the chain
    } cases[] = {
        {ListedCameraPath, true, 640},
        {UnlistedCameraPath, false, 1280},    // not in the list: its side-by-side frames as they come
        {kStereoCameraPath, false, 640},      // the virtual stereo camera brings its stage
        {kDocumentCameraPath, false, 640},
    };
    for (const auto& test : cases)
    {
        CPreviewFixture preview;
        CUsbCameras::Plug();
        preview.m_engine.SetStereoDeviceLocator(Locator());
        preview.m_engine.EnumVideoDevices();
        const int nIndex = preview.m_engine.FindVideoDevice(QString::fromUtf8(test.pszPath));
        ASSERT_GE(nIndex, 0) << test.pszPath;
        preview.m_engine.CreatePipeline();
        ASSERT_EQ(preview.m_engine.SelectVideoDevice(nIndex), CaptureOk) << test.pszPath;
        // A size the camera offers only side by side is asked for one eye wide.
        preview.m_engine.SetCaptureFormat(test.nFrameWidth, 480, FrameTime30);
        ASSERT_GE(preview.m_engine.BuildPreview(), 0);
        preview.m_engine.PlaceVideoWindow(&preview.m_host, 0);
        ASSERT_EQ(preview.m_engine.Run(), CaptureOk);
        ASSERT_TRUE(WaitFor([&] { return static_cast<bool>(preview.m_engine.GetFrames().CopyCurrentFrame()); })) << test.pszPath;

        EXPECT_EQ(HasStage(preview.m_engine), test.bStage) << test.pszPath;
        int nWidth = 0;
        int nHeight = 0;
        BitmapInfoHeader header;
        ASSERT_EQ(preview.m_engine.GetFrameFormat(nWidth, nHeight, header), CaptureOk);
        EXPECT_EQ(nWidth, test.nFrameWidth) << test.pszPath;
        EXPECT_EQ(nHeight, 480) << test.pszPath;
        std::int32_t nFrameTime = 0;
        ASSERT_EQ(preview.m_engine.GetCaptureFormat(nWidth, nHeight, nFrameTime), 1);
        EXPECT_EQ(nWidth, test.nFrameWidth) << "the capture format is the picture's " << test.pszPath;
        preview.m_engine.Stop();
        preview.m_engine.ReleasePipeline();
    }
}

// The inserted stage gives what the virtual camera's own stage gives from the same frames,
// with the values held before the start and with every later change.
TEST_F(StereoStage, InsertedStageFollowsTheComponentLikeTheCamerasOwn)
{
    SetStereo(ListedCameraPath, 1, kStereoModeAnaglyph, kStereoColourRedCyan, 0, 0);
    SetStereo(kStereoCameraPath, 1, kStereoModeAnaglyph, kStereoColourRedCyan, 0, 0);
    ASSERT_TRUE(Start(m_real, ListedCameraPath));
    ASSERT_TRUE(Start(m_virtual, kStereoCameraPath));
    ASSERT_TRUE(HasStage(m_real.m_engine));

    const struct
    {
        int nEnable, nMode, nColour, nSwap, nOffsetX;
    } cases[] = {
        {1, kStereoModeAnaglyph, kStereoColourRedCyan, 0, 0},
        {1, kStereoModePolarised, kStereoColourRedCyan, 0, 0},
        {0, kStereoModePolarised, kStereoColourRedCyan, 0, 0},
        {1, kStereoModeAnaglyph, kStereoColourGreenMagenta, 1, 12},
    };
    std::string previous;
    for (const auto& test : cases)
    {
        SCOPED_TRACE(testing::Message() << "enable " << test.nEnable << " mode " << test.nMode << " colour "
                                        << test.nColour << " swap " << test.nSwap << " offset " << test.nOffsetX);
        SetStereo(ListedCameraPath, test.nEnable, test.nMode, test.nColour, test.nSwap, test.nOffsetX);
        SetStereo(kStereoCameraPath, test.nEnable, test.nMode, test.nColour, test.nSwap, test.nOffsetX);
        std::string real;
        EXPECT_TRUE(WaitFor([&] {
            real = FrameOf(m_real.m_engine);
            return !real.empty() && real != previous && Differs(real, FrameOf(m_virtual.m_engine)) < 0.02;
        }));
        previous = real;
    }
}

TEST_F(StereoStage, RecordingOfAStereoCameraIsOneEyeWide)
{
    SetStereo(ListedCameraPath, 1, kStereoModeAnaglyph, kStereoColourRedCyan, 0, 0);
    ASSERT_TRUE(Start(m_real, ListedCameraPath));
    CCaptureEngine& engine = m_real.m_engine;
    const std::string basePath = TemporaryPath("stereo.asf");
    engine.SetVideoHidden(true);
    engine.Stop();
    engine.RemoveCaptureChains();
    engine.SetRecordBaseName(QString::fromStdString(basePath));
    ASSERT_EQ(engine.BuildRecording(), CaptureOk);
    engine.PlaceVideoWindow(&m_real.m_host, 0);
    ASSERT_EQ(engine.Run(), CaptureOk);
    ASSERT_TRUE(m_real.WaitForNewFrame());
    ProcessEventsFor(1000);
    engine.Stop();
    engine.ReleasePipeline();

    const CMediaInfo info = ProbeMediaFile(basePath + ".wmv");
    ASSERT_TRUE(info.bRead);
    const CMediaStream video = info.Stream("video");
    EXPECT_EQ(video.nWidth, 640);
    EXPECT_EQ(video.nHeight, 480);
    EXPECT_GT(video.nFrames, 0);
}
}
