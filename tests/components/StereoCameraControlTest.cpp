/*
 * Tests the stereo camera control from the panel's calls down to the pixels that leave the stereo
 * stage. A locator turns a path into a device, the control is attached to that device, and
 * properties are then read and written by id. The values are kept per camera path for as long as
 * the program runs, outside the locator and control objects, so tests that change them plug in a
 * camera with a name of its own. Real cameras are imitated by a device tree and a camera list
 * written to a temporary folder. The last test exercises the list parser alone.
 */
#include "ComponentsPlugin.h"
#include "StereoCameraComponent.h"
#include "StereoCameraList.h"
#include "StereoProcessorElement.h"
#include "StereoTestSupport.h"
#include "VirtualDevices.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace
{
// A folder of its own under the system's temporary folder, removed afterwards.
class CTemporaryFolder
{
public:
    // mkdtemp replaces the six X characters in place, so it needs the writable string and the
    // result is read from that same string. If it fails, the path stays empty.
    CTemporaryFolder()
    {
        std::string sTemplate = (fs::temp_directory_path() / "stereo-test-XXXXXX").string();
        if (mkdtemp(sTemplate.data()) != nullptr)
            m_path = sTemplate;
    }
    // The error_code overload keeps a failed removal from throwing out of the destructor. An empty
    // path means that no folder was made, so there is nothing to remove.
    ~CTemporaryFolder()
    {
        std::error_code error;
        if (!m_path.empty())
            fs::remove_all(m_path, error);
    }
    // A copy would delete the folder while the other object still uses it.
    CTemporaryFolder(const CTemporaryFolder&) = delete;
    CTemporaryFolder& operator=(const CTemporaryFolder&) = delete;

    const fs::path& Path() const { return m_path; }

private:
    fs::path m_path;
};

// Creates the parent folders and replaces a file that exists, which the list test uses to rewrite
// its list. The stream is a temporary, so the file is closed before the function returns and a
// reader sees the whole text.
void WriteFile(const fs::path& path, const std::string& sText)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path) << sText;
}

// The calls as the 3D panel makes them.
int GetValue(IStereoCameraControl& control, std::uint32_t nId, std::int32_t* pValue, std::int32_t* pFlags = nullptr)
{
    // Callers that don't care about the flags still pass valid storage this way, so a refusal has
    // another cause than a null pointer.
    std::int32_t nUnread = 0;
    return control.GetProperty(&kStereoPropertySet, 1, pValue, pFlags != nullptr ? pFlags : &nUnread, &nId, 0);
}

// The value comes before the id here, and the id goes by value, while GetProperty takes its
// address.
int SetValue(IStereoCameraControl& control, std::uint32_t nId, std::int32_t nValue)
{
    return control.SetProperty(&kStereoPropertySet, 1, nValue, 0, nId, 0, 0);
}

// FindDevice by path and AttachDevice; the result of FindDevice, then of AttachDevice.
int Attach(IStereoDeviceLocator& locator, IStereoCameraControl& control, const std::string& sPath,
           int* pnLayout = nullptr)
{
    // The device is destroyed when this function returns, yet callers go on using the control: an
    // attached control has to work without the device object.
    std::unique_ptr<CStereoDevice> pDevice;
    int nUnread = -1;
    const int nFound = locator.FindDevice(sPath.c_str(), static_cast<int>(sPath.size()), &pDevice,
                                          pnLayout != nullptr ? pnLayout : &nUnread);
    // Negative results are failures. After one, AttachDevice isn't called, so the control is left
    // as it was.
    if (nFound < 0)
        return nFound;
    return control.AttachDevice(pDevice.get());
}

// The 3D panel's IsStereoCamera.
bool IsStereoCamera(IStereoDeviceLocator& locator, IStereoCameraControl& control, const std::string& sPath)
{
    // Three things give false: a path that can't be attached, a property that can't be read, and a
    // value of zero. The control stays attached to the camera asked about, which the first test
    // relies on.
    if (Attach(locator, control, sPath) < 0)
        return false;
    std::int32_t nCapable = 0;
    return GetValue(control, STEREO_PROP_CAPABLE, &nCapable) >= 0 && nCapable != 0;
}

class StereoCameraControlTest : public ::testing::Test
{
protected:
    // Runs once before the first test of the suite. GStreamer has to be initialised before
    // elements and devices are registered with it.
    static void SetUpTestSuite()
    {
        gst_init(nullptr, nullptr);
        ASSERT_TRUE(RegisterComponents());
        ASSERT_TRUE(RegisterAllVirtualDevices());
    }

    // GoogleTest makes a new fixture for each test, so the folder, locator and control are fresh
    // each time. Values set on a camera are not, as they outlast these objects.
    void SetUp() override
    {
        // No real camera list and an empty device tree: only virtual cameras are found.
        m_pLocator = CreateStereoDeviceLocator((m_folder.Path() / "none.conf").string(), m_folder.Path().string());
        m_pControl = CreateStereoCameraControl();
        ASSERT_NE(m_pLocator, nullptr);
        ASSERT_NE(m_pControl, nullptr);
    }

    // A stereo camera plugged in for this test only.
    std::string NewStereoCamera(const std::string& sName)
    {
        // The name has to be unique among the tests: a path used before could still carry the
        // values an earlier test left. This function returns a string, so it can use EXPECT but
        // not ASSERT.
        const std::string sPath = "virtual:stereo-camera-" + sName;
        EXPECT_TRUE(CVirtualDevices::AddStereoCamera(sPath));
        m_plugged.push_back(sPath);
        return sPath;
    }

    // Also runs after a failed ASSERT in the test body, so no camera stays plugged in for the
    // tests that follow.
    void TearDown() override
    {
        for (const std::string& sPath : m_plugged)
            CVirtualDevices::RemoveStereoCamera(sPath);
    }

    // Declared first and so destroyed last, after the locator that was given paths inside it.
    CTemporaryFolder m_folder;
    std::unique_ptr<IStereoDeviceLocator> m_pLocator;
    std::unique_ptr<IStereoCameraControl> m_pControl;
    std::vector<std::string> m_plugged;
};

TEST_F(StereoCameraControlTest, OnlyStereoCamerasAreCapableAndUnknownPathsAreNotFound)
{
    const struct
    {
        std::string sPath;
        int nFound;
        int nLayout;
    } cases[] = {
        {kStereoCameraPath, kStereoOk, static_cast<int>(EStereoLayout::LeftRight)},
        {kDocumentCameraPath, kStereoOk, static_cast<int>(EStereoLayout::None)},
        {kMicrophonePath, kStereoDeviceNotFound, -1},
        {"virtual:no-such-camera", kStereoDeviceNotFound, -1},
        {"/dev/video0", kStereoDeviceNotFound, -1}, // not in this device tree
        {"", kStereoDeviceNotFound, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sPath);
        // Starts with a device from an earlier search, so the check below shows that a failed
        // search clears the pointer instead of leaving the old device there. The layout starts at
        // -1, the value expected after a failure.
        std::unique_ptr<CStereoDevice> pDevice = std::make_unique<CStereoDevice>("stale", EStereoLayout::None);
        int nLayout = -1;
        EXPECT_EQ(m_pLocator->FindDevice(c.sPath.c_str(), static_cast<int>(c.sPath.size()), &pDevice, &nLayout),
                  c.nFound);
        EXPECT_EQ(nLayout, c.nLayout);
        EXPECT_EQ(pDevice != nullptr, c.nFound == kStereoOk);
    }

    EXPECT_TRUE(IsStereoCamera(*m_pLocator, *m_pControl, kStereoCameraPath));
    // Leaves the control attached to the plain camera, and the next two calls depend on that:
    // attaching works, but the properties are refused.
    EXPECT_FALSE(IsStereoCamera(*m_pLocator, *m_pControl, kDocumentCameraPath));
    std::int32_t nValue = 0;
    EXPECT_EQ(GetValue(*m_pControl, STEREO_PROP_MODE, &nValue), kStereoPropertyIdUnsupported)
        << "a plain camera has no stereo properties";
    EXPECT_EQ(SetValue(*m_pControl, STEREO_PROP_ENABLE, 1), kStereoPropertyIdUnsupported);
    EXPECT_FALSE(IsStereoCamera(*m_pLocator, *m_pControl, "virtual:no-such-camera"));

    // Only the given length of the path counts.
    const std::string sLonger = std::string(kStereoCameraPath) + "-and-more";
    std::unique_ptr<CStereoDevice> pDevice;
    // The length passed is that of the path without "-and-more", so the stereo camera is found
    // although the text goes on. A null layout pointer is accepted.
    ASSERT_EQ(m_pLocator->FindDevice(sLonger.c_str(), static_cast<int>(std::string(kStereoCameraPath).size()),
                                     &pDevice, nullptr),
              kStereoOk);
    EXPECT_EQ(pDevice->GetPath(), kStereoCameraPath);
    // A null path is a pointer error even with length 0, while the empty string in the table above
    // is merely not found. The device pointer is required, and a negative length is an argument
    // error.
    EXPECT_EQ(m_pLocator->FindDevice(nullptr, 0, &pDevice, nullptr), kStereoInvalidPointer);
    EXPECT_EQ(m_pLocator->FindDevice(kStereoCameraPath, 3, nullptr, nullptr), kStereoInvalidPointer);
    EXPECT_EQ(m_pLocator->FindDevice(kStereoCameraPath, -1, &pDevice, nullptr), kStereoInvalidArgument);
}

// Writes each value and reads it back at once, on one camera. The on/off properties turn any
// non-zero value into 1, so 7 and -1 both read back as 1. The mode is stored as given, even 99,
// whereas colour and offsets have limits that the next test crosses.
TEST_F(StereoCameraControlTest, EachPropertyReadsBackWhatWasWritten)
{
    ASSERT_EQ(Attach(*m_pLocator, *m_pControl, NewStereoCamera("round-trip")), kStereoOk);
    const struct
    {
        EStereoProperty eId;
        std::int32_t nWritten;
        std::int32_t nRead;
    } cases[] = {
        {STEREO_PROP_ENABLE, 1, 1},       {STEREO_PROP_ENABLE, 0, 0},        {STEREO_PROP_ENABLE, 7, 1},
        {STEREO_PROP_SWAP_EYES, 1, 1},    {STEREO_PROP_SWAP_EYES, -1, 1},    {STEREO_PROP_SWAP_EYES, 0, 0},
        {STEREO_PROP_COLOUR, 0, 0},       {STEREO_PROP_COLOUR, 1, 1},        {STEREO_PROP_COLOUR, 2, 2},
        {STEREO_PROP_COLOUR, 3, 3},       {STEREO_PROP_COLOUR, 4, 4},        {STEREO_PROP_OFFSET_Y, -5, -5},
        {STEREO_PROP_OFFSET_Y, kMaxStereoOffset, kMaxStereoOffset},          {STEREO_PROP_OFFSET_X, 12, 12},
        {STEREO_PROP_OFFSET_X, -kMaxStereoOffset, -kMaxStereoOffset},        {STEREO_PROP_MODE, 2, 2},
        {STEREO_PROP_MODE, 3, 3},         {STEREO_PROP_MODE, 0, 0},          {STEREO_PROP_MODE, 99, 99},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.eId) + " = " + std::to_string(c.nWritten));
        ASSERT_EQ(SetValue(*m_pControl, c.eId, c.nWritten), kStereoOk);
        // Both variables start with values that would give away a read which reports success but
        // stores nothing.
        std::int32_t nValue = -12345;
        std::int32_t nFlags = 0;
        ASSERT_EQ(GetValue(*m_pControl, c.eId, &nValue, &nFlags), kStereoOk);
        EXPECT_EQ(nValue, c.nRead);
        EXPECT_EQ(nFlags, kStereoPropertyReadable | kStereoPropertyWritable);
    }
    // Being capable is a fact about the camera and not a setting, so its flags lack the writable
    // bit.
    std::int32_t nCapable = 0;
    std::int32_t nFlags = 0;
    ASSERT_EQ(GetValue(*m_pControl, STEREO_PROP_CAPABLE, &nCapable, &nFlags), kStereoOk);
    EXPECT_EQ(nCapable, 1);
    EXPECT_EQ(nFlags, kStereoPropertyReadable);
}

// Goes through the refusals one at a time: no device attached, a foreign property set, a wrong
// second argument, null pointers, unknown ids, a read-only property and values out of range. Each
// call has one fault, so its result code names the check that caught it. The values set beforehand
// are read again at the end.
TEST_F(StereoCameraControlTest, MalformedCallsAreRefusedAndChangeNothing)
{
    std::int32_t nValue = 0;
    EXPECT_EQ(GetValue(*m_pControl, STEREO_PROP_MODE, &nValue), kStereoNotAttached);
    EXPECT_EQ(SetValue(*m_pControl, STEREO_PROP_MODE, 2), kStereoNotAttached);
    EXPECT_EQ(m_pControl->AttachDevice(nullptr), kStereoInvalidPointer);

    // Attached only now, because the calls above need a control without a device. Colour 3 and
    // offset 6 are the values that must survive.
    ASSERT_EQ(Attach(*m_pLocator, *m_pControl, NewStereoCamera("refusals")), kStereoOk);
    ASSERT_EQ(SetValue(*m_pControl, STEREO_PROP_COLOUR, 3), kStereoOk);
    ASSERT_EQ(SetValue(*m_pControl, STEREO_PROP_OFFSET_X, 6), kStereoOk);

    const CStereoPropertySetId otherSet{0x18459DDB, 0x8BEB, 0x4EF5, {0xA3, 0xD7, 0x09, 0x9D, 0x9B, 0x3E, 0xAE, 0x0E}};
    // GetProperty takes the id by address, so the enumerator needs an object to point to.
    const std::uint32_t nColourId = STEREO_PROP_COLOUR;
    std::int32_t nUnread = 0;
    EXPECT_EQ(m_pControl->GetProperty(&otherSet, 1, &nValue, &nUnread, &nColourId, 0), kStereoPropertySetUnsupported);
    EXPECT_EQ(m_pControl->SetProperty(&otherSet, 1, 1, 0, STEREO_PROP_COLOUR, 0, 0), kStereoPropertySetUnsupported);
    // The second argument has to be exactly 1; both 2 and 0 are refused.
    EXPECT_EQ(m_pControl->GetProperty(&kStereoPropertySet, 2, &nValue, &nUnread, &nColourId, 0),
              kStereoInvalidArgument);
    EXPECT_EQ(m_pControl->SetProperty(&kStereoPropertySet, 0, 1, 0, STEREO_PROP_COLOUR, 0, 0), kStereoInvalidArgument);
    EXPECT_EQ(m_pControl->GetProperty(nullptr, 1, &nValue, &nUnread, &nColourId, 0), kStereoInvalidPointer);
    EXPECT_EQ(m_pControl->GetProperty(&kStereoPropertySet, 1, nullptr, &nUnread, &nColourId, 0), kStereoInvalidPointer);
    EXPECT_EQ(m_pControl->GetProperty(&kStereoPropertySet, 1, &nValue, &nUnread, nullptr, 0), kStereoInvalidPointer);
    EXPECT_EQ(m_pControl->SetProperty(nullptr, 1, 1, 0, STEREO_PROP_COLOUR, 0, 0), kStereoInvalidPointer);
    EXPECT_EQ(GetValue(*m_pControl, 0x11FF, &nValue), kStereoPropertyIdUnsupported);
    EXPECT_EQ(GetValue(*m_pControl, 0x1207, &nValue), kStereoPropertyIdUnsupported);
    EXPECT_EQ(SetValue(*m_pControl, 0x1207, 1), kStereoPropertyIdUnsupported);
    EXPECT_EQ(SetValue(*m_pControl, STEREO_PROP_CAPABLE, 0), kStereoReadOnly);
    // The nearest values outside the range on either side: valid colours run from 0 to
    // kStereoColourCount - 1.
    for (const std::int32_t nColour : {-1, kStereoColourCount})
        EXPECT_EQ(SetValue(*m_pControl, STEREO_PROP_COLOUR, nColour), kStereoInvalidArgument) << nColour;
    // One step past each limit. The round-trip test shows that the limits themselves are accepted.
    for (const std::int32_t nOffset : {-kMaxStereoOffset - 1, kMaxStereoOffset + 1}) {
        EXPECT_EQ(SetValue(*m_pControl, STEREO_PROP_OFFSET_X, nOffset), kStereoInvalidArgument) << nOffset;
        EXPECT_EQ(SetValue(*m_pControl, STEREO_PROP_OFFSET_Y, nOffset), kStereoInvalidArgument) << nOffset;
    }

    ASSERT_EQ(GetValue(*m_pControl, STEREO_PROP_COLOUR, &nValue), kStereoOk);
    EXPECT_EQ(nValue, 3);
    ASSERT_EQ(GetValue(*m_pControl, STEREO_PROP_OFFSET_X, &nValue), kStereoOk);
    EXPECT_EQ(nValue, 6);
    // Still 1 after the refused attempt to write 0.
    ASSERT_EQ(GetValue(*m_pControl, STEREO_PROP_CAPABLE, &nValue), kStereoOk);
    EXPECT_EQ(nValue, 1);
}

// The values belong to the camera: a control re-attached, or a new one, finds them again.
TEST_F(StereoCameraControlTest, ValuesStayWithTheirCameraWhileTheProgramRuns)
{
    const std::string sFirst = NewStereoCamera("kept-a");
    const std::string sSecond = NewStereoCamera("kept-b");
    ASSERT_EQ(Attach(*m_pLocator, *m_pControl, sFirst), kStereoOk);
    // Starts at a value that neither default has, so the reads below can't pass by accident.
    std::int32_t nValue = -1;
    ASSERT_EQ(GetValue(*m_pControl, STEREO_PROP_MODE, &nValue), kStereoOk);
    EXPECT_EQ(nValue, kStereoModeAnaglyph) << "a new camera starts in anaglyph";
    ASSERT_EQ(GetValue(*m_pControl, STEREO_PROP_ENABLE, &nValue), kStereoOk);
    EXPECT_EQ(nValue, 0) << "with processing off";
    // The results aren't checked here; a write that failed would show up as a wrong value in the
    // rounds below.
    SetValue(*m_pControl, STEREO_PROP_COLOUR, 2);
    SetValue(*m_pControl, STEREO_PROP_OFFSET_X, 3);
    ASSERT_EQ(Attach(*m_pLocator, *m_pControl, sSecond), kStereoOk);
    // The second camera's horizontal offset is left alone, so it has to read 0 later. A 3 there
    // would mean that the two cameras share their values.
    SetValue(*m_pControl, STEREO_PROP_COLOUR, 4);

    const struct
    {
        std::string sPath;
        std::int32_t nColour;
        std::int32_t nOffsetX;
    } expected[] = {{sFirst, 2, 3}, {sSecond, 4, 0}};
    for (int nRound = 0; nRound < 2; ++nRound) {
        // First the same control re-attached, then new objects, as after the panel's restart.
        if (nRound == 1) {
            // Assigning to the owners destroys the old locator and control, so values that are
            // still found can't have been stored in either.
            m_pLocator = CreateStereoDeviceLocator((m_folder.Path() / "none.conf").string(), m_folder.Path().string());
            m_pControl = CreateStereoCameraControl();
        }
        for (const auto& e : expected) {
            SCOPED_TRACE(e.sPath + " round " + std::to_string(nRound));
            ASSERT_EQ(Attach(*m_pLocator, *m_pControl, e.sPath), kStereoOk);
            ASSERT_EQ(GetValue(*m_pControl, STEREO_PROP_COLOUR, &nValue), kStereoOk);
            EXPECT_EQ(nValue, e.nColour);
            ASSERT_EQ(GetValue(*m_pControl, STEREO_PROP_OFFSET_X, &nValue), kStereoOk);
            EXPECT_EQ(nValue, e.nOffsetX);
        }
    }
}

// The camera's raw pair and its stereo stage side by side in one pipeline:
// source ! tee ! appsink "raw"  and  tee ! stage ! appsink "out".
class CStagePipeline
{
public:
    // The source and the stage get the same device path; through it the stage finds the values
    // kept for that camera. Each branch has its own queue and so its own thread: without them, the
    // first sink waiting in preroll would block the tee and the other branch would get no frame.
    explicit CStagePipeline(const std::string& sPath)
    {
        const std::string sDescription = "talwickstereocamerasrc device-path=\"" + sPath +
                                         "\" ! tee name=split ! queue ! appsink name=raw "
                                         "split. ! queue ! talwickstereoprocessor name=stage device-path=\"" +
                                         sPath + "\" ! appsink name=out";
        GError* pError = nullptr;
        m_pPipeline = OwnGstObject(gst_parse_launch(sDescription.c_str(), &pError));
        if (pError != nullptr) {
            ADD_FAILURE() << pError->message;
            g_error_free(pError);
        }
        m_pStage.reset(gst_bin_get_by_name(GST_BIN(m_pPipeline.get()), "stage"));
        m_pRaw.reset(gst_bin_get_by_name(GST_BIN(m_pPipeline.get()), "raw"));
        m_pOut.reset(gst_bin_get_by_name(GST_BIN(m_pPipeline.get()), "out"));
    }
    // Stops the elements before the members release them, as they must not be disposed of while
    // running.
    ~CStagePipeline() { gst_element_set_state(m_pPipeline.get(), GST_STATE_NULL); }

    bool Play() { return gst_element_set_state(m_pPipeline.get(), GST_STATE_PLAYING) != GST_STATE_CHANGE_FAILURE; }
    GstElement* Stage() const { return m_pStage.get(); }
    CGstSamplePtr PullRaw() { return Pull(m_pRaw.get()); }
    CGstSamplePtr PullOut() { return Pull(m_pOut.get()); }

    // Reads the properties back from the running stage in the form the tests compare. g_object_get
    // writes a whole gboolean, which is wider than a bool, so the two switches go through local
    // variables; written straight into the struct they would overwrite the fields beside them.
    CStereoSettings StageSettings() const
    {
        gboolean bEnable = FALSE;
        gboolean bSwap = FALSE;
        CStereoSettings settings;
        g_object_get(m_pStage.get(), "enable", &bEnable, "swap-eyes", &bSwap, "colour", &settings.nColour, "mode",
                     &settings.nMode, "offset-x", &settings.nOffsetX, "offset-y", &settings.nOffsetY, nullptr);
        settings.bEnable = bEnable != FALSE;
        settings.bSwapEyes = bSwap != FALSE;
        return settings;
    }

private:
    // Waits up to five seconds; null stands for a timeout or the end of the stream.
    static CGstSamplePtr Pull(GstElement* pSink)
    {
        return CGstSamplePtr(gst_app_sink_try_pull_sample(GST_APP_SINK(pSink), 5 * GST_SECOND));
    }

    CGstElementPtr m_pPipeline;
    CGstElementPtr m_pStage;
    CGstElementPtr m_pRaw;
    CGstElementPtr m_pOut;
};

// The eyes of a raw side-by-side sample, for ExpectedStereoPixel.
CEyes EyesOf(const CBgrView& raw)
{
    // Each eye is half the width: in a raw frame 16 wide, column 0 of the right eye is column 8 of
    // the frame. The returned functions refer to the view, so it has to stay alive while they are
    // used.
    const int nEyeWidth = raw.Width() / 2;
    return {[&raw](int x, int y) { return raw.At(x, y); },
            [&raw, nEyeWidth](int x, int y) { return raw.At(nEyeWidth + x, y); }, nEyeWidth, raw.Height()};
}

// Sets the values before any pipeline exists, then checks that the stage starts with them and
// follows a later change. The second start proves that the changed values are kept as well: the
// first begins in mode 3, the second in mode 2.
TEST_F(StereoCameraControlTest, KeptValuesReachTheCamerasPictureWhenItStartsAndWhenTheyChange)
{
    const std::string sPath = NewStereoCamera("applied");
    ASSERT_EQ(Attach(*m_pLocator, *m_pControl, sPath), kStereoOk);
    for (const auto& [eId, nValue] : {std::pair{STEREO_PROP_ENABLE, 1}, std::pair{STEREO_PROP_MODE, 3},
                                      std::pair{STEREO_PROP_COLOUR, 3}, std::pair{STEREO_PROP_SWAP_EYES, 1},
                                      std::pair{STEREO_PROP_OFFSET_X, 7}, std::pair{STEREO_PROP_OFFSET_Y, -4}})
        ASSERT_EQ(SetValue(*m_pControl, eId, nValue), kStereoOk);
    // The test's own copy of what was written, used both for comparing the properties and for
    // computing the expected pixels.
    CStereoSettings kept;
    kept.bEnable = true;
    kept.nMode = 3;
    kept.nColour = 3;
    kept.bSwapEyes = true;
    kept.nOffsetX = 7;
    kept.nOffsetY = -4;

    for (int nStart = 0; nStart < 2; ++nStart) {
        SCOPED_TRACE("start " + std::to_string(nStart));
        CStagePipeline pipeline(sPath);
        ASSERT_TRUE(pipeline.Play());
        // The first frame already has the kept values, pixel for pixel.
        const CGstSamplePtr pRaw = pipeline.PullRaw();
        // Neither branch drops frames, so the first sample of each comes from the same source
        // frame and the output can be computed from the raw pair.
        const CGstSamplePtr pOut = pipeline.PullOut();
        ASSERT_NE(pRaw, nullptr);
        ASSERT_NE(pOut, nullptr);
        EXPECT_EQ(pipeline.StageSettings(), kept);
        // The two branches get separate infos because the stage's output need not have the raw
        // pair's size.
        GstVideoInfo rawInfo;
        GstVideoInfo outInfo;
        ASSERT_TRUE(gst_video_info_from_caps(&rawInfo, gst_sample_get_caps(pRaw.get())));
        ASSERT_TRUE(gst_video_info_from_caps(&outInfo, gst_sample_get_caps(pOut.get())));
        const CBgrView raw(gst_sample_get_buffer(pRaw.get()), rawInfo);
        const CBgrView out(gst_sample_get_buffer(pOut.get()), outInfo);
        EXPECT_TRUE(IsStereoOutput(out, kept, EyesOf(raw)));

        // A change while it runs reaches the stage.
        ASSERT_EQ(SetValue(*m_pControl, STEREO_PROP_MODE, 2), kStereoOk);
        // Updated along with the control, since the next start has to expect mode 2. The stage is
        // read straight after the call without waiting, so the change must have arrived when
        // SetProperty returns.
        kept.nMode = 2;
        EXPECT_EQ(pipeline.StageSettings(), kept);
    }
}

TEST_F(StereoCameraControlTest, TheCameraListMarksListedUsbCamerasAsStereo)
{
    // A device tree as the kernel shows it: each video node's "device" leads to a USB
    // interface, whose parent USB device holds the ids.
    const fs::path sys = m_folder.Path() / "sys";
    // Adds one video node with its USB device. A null vendor leaves out the two id files, and the
    // camera then has to be found but count as a plain one.
    auto addNode = [&](const std::string& sNode, const std::string& sUsbDevice, const char* pszVendor,
                       const char* pszProduct) {
        const fs::path device = sys / "devices" / "usb1" / sUsbDevice;
        const fs::path interface = device / (sUsbDevice + ":1.0");
        fs::create_directories(interface);
        if (pszVendor != nullptr) {
            // The line break is part of what the kernel writes into these files, so the reader has
            // to cope with it.
            WriteFile(device / "idVendor", std::string(pszVendor) + "\n");
            WriteFile(device / "idProduct", std::string(pszProduct) + "\n");
        }
        const fs::path node = sys / "class" / "video4linux" / sNode;
        fs::create_directories(node);
        // A relative link is resolved from the folder that holds it: three steps up from
        // sys/class/video4linux/video7 is sys, and from there it leads to
        // devices/usb1/1-1/1-1:1.0.
        fs::create_directory_symlink(fs::path("../../../devices/usb1") / sUsbDevice / (sUsbDevice + ":1.0"),
                                     node / "device");
    };
    addNode("video7", "1-1", "abcd", "1234");
    addNode("video8", "1-2", "ABCD", "5678");
    addNode("video9", "1-3", "abcd", "1111");
    addNode("video10", "1-4", nullptr, nullptr); // not on USB
    // The stable name of video7, a relative link as udev makes it.
    const fs::path byId = m_folder.Path() / "dev" / "v4l" / "by-id" / "usb-Maker_Stereo_Camera-video-index0";
    fs::create_directories(byId.parent_path());
    // Points to dev/video7 inside the temporary folder, where no such file is made. The link
    // dangles, so the camera has to be recognised by the name it leads to, not by opening it.
    fs::create_symlink("../../video7", byId);

    const fs::path list = m_folder.Path() / "stereo-cameras.conf";
    // Mixes a comment line, an empty line, upper and lower case, a tab and a trailing comment.
    // AbCd:5678 has to match video8, whose vendor file says ABCD. The vendor of video9 is listed
    // but its product 1111 is not, so it stays a plain camera.
    WriteFile(list, "# Stereo cameras\n"
                    "abcd:1234  left-right\n"
                    "\n"
                    "AbCd:5678\tright-left   # the other way round\n");
    auto pLocator = CreateStereoDeviceLocator(list.string(), sys.string());

    // The last two cases name no node: video5 isn't in the tree, and "/dev/.." would lead to a
    // folder that exists, which must not pass for a camera.
    const struct
    {
        std::string sPath;
        int nFound;
        EStereoLayout eLayout;
    } cases[] = {
        {"/dev/video7", kStereoOk, EStereoLayout::LeftRight},
        {byId.string(), kStereoOk, EStereoLayout::LeftRight},
        {"/dev/video8", kStereoOk, EStereoLayout::RightLeft},
        {"/dev/video9", kStereoOk, EStereoLayout::None},
        {"/dev/video10", kStereoOk, EStereoLayout::None},
        {"/dev/video5", kStereoDeviceNotFound, EStereoLayout::None},
        {"/dev/..", kStereoDeviceNotFound, EStereoLayout::None},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sPath);
        int nLayout = -1;
        EXPECT_EQ(Attach(*pLocator, *m_pControl, c.sPath, &nLayout), c.nFound);
        // A path that isn't found has no layout to compare; its entry in the table only serves the
        // check below, which expects false.
        if (c.nFound == kStereoOk) {
            EXPECT_EQ(nLayout, static_cast<int>(c.eLayout));
        }
        EXPECT_EQ(IsStereoCamera(*pLocator, *m_pControl, c.sPath), c.eLayout != EStereoLayout::None);
    }

    // Without the entry the same camera is a plain one.
    WriteFile(list, "# abcd:1234  left-right\n");
    // Uses a new locator, made after the list was rewritten.
    EXPECT_FALSE(IsStereoCamera(*CreateStereoDeviceLocator(list.string(), sys.string()), *m_pControl, "/dev/video7"));
}

// A camera that gives its left eye in the right half has its stage swap the halves, so that
// the user's eye exchange means the same for every camera.
TEST_F(StereoCameraControlTest, AReversedCameraHasItsHalvesSwappedByTheStage)
{
    // The same kind of tree as in the test before, with a single camera, built by hand.
    const fs::path sys = m_folder.Path() / "sys";
    fs::create_directories(sys / "devices" / "usb1" / "2-1" / "2-1:1.0");
    WriteFile(sys / "devices" / "usb1" / "2-1" / "idVendor", "0fed\n");
    WriteFile(sys / "devices" / "usb1" / "2-1" / "idProduct", "0001\n");
    fs::create_directories(sys / "class" / "video4linux" / "video3");
    fs::create_directory_symlink("../../../devices/usb1/2-1/2-1:1.0",
                                 sys / "class" / "video4linux" / "video3" / "device");
    const fs::path list = m_folder.Path() / "stereo-cameras.conf";
    WriteFile(list, "0fed:0001 right-left\n");
    auto pLocator = CreateStereoDeviceLocator(list.string(), sys.string());
    ASSERT_EQ(Attach(*pLocator, *m_pControl, "/dev/video3"), kStereoOk);

    // The stage behind that camera, running.
    GstElement* pStage = gst_element_factory_make(kStereoProcessorFactoryName, nullptr);
    // Set before the harness takes the element and starts it, so the stage knows its camera from
    // the first frame on.
    g_object_set(pStage, "device-path", "/dev/video3", nullptr);
    CHarnessPtr pHarness(gst_harness_new_with_element(pStage, "sink", "src"));
    gst_harness_set_src_caps_str(pHarness.get(), BgrCapsString(16, 6).c_str());
    // The caps have to be set before a frame is pushed. The push takes ownership of the buffer,
    // hence release(). A frame of 16 by 6 holds two eyes of 8 by 6.
    ASSERT_EQ(gst_harness_push(pHarness.get(), MakePairFrame(BgrInfo(16, 6)).release()), GST_FLOW_OK);
    auto stageSwaps = [&] {
        gboolean bSwap = FALSE;
        g_object_get(pHarness->element, "swap-eyes", &bSwap, nullptr);
        return bSwap != FALSE;
    };
    // The stage's swap is the camera's reversal combined with the user's setting as an exclusive
    // or: reversed and not exchanged gives true, reversed and exchanged gives false.
    EXPECT_TRUE(stageSwaps());
    ASSERT_EQ(SetValue(*m_pControl, STEREO_PROP_SWAP_EYES, 1), kStereoOk);
    EXPECT_FALSE(stageSwaps());
    std::int32_t nValue = 0;
    ASSERT_EQ(GetValue(*m_pControl, STEREO_PROP_SWAP_EYES, &nValue), kStereoOk);
    // The control reports the user's 1 although the stage now runs with the swap off, so the
    // reversal has to be applied on the way to the stage and not to the kept value.
    EXPECT_EQ(nValue, 1) << "the user's setting reads back unchanged";
}

TEST(StereoCameraList, ReadsCamerasAndReportsMalformedLines)
{
    const struct
    {
        const char* pszText;
        size_t nEntries;
        std::vector<int> badLines;
    } cases[] = {
        {"", 0, {}},
        {"# only a comment\n\n   \n", 0, {}},
        {"1:2 left-right", 1, {}},
        {"ffff:FFFF right-left\r\n0000:0001 left-right # two\n", 2, {}},
        {"abcd:1234\n", 0, {1}},                       // no layout
        {"abcd:1234 up-down\n", 0, {1}},               // unknown layout
        {"abcd-1234 left-right\n", 0, {1}},            // no colon
        {"12345:1 left-right\n", 0, {1}},              // id too long
        {"abcg:1234 left-right\n", 0, {1}},            // not hexadecimal
        {":1234 left-right\n", 0, {1}},                // empty id
        {"abcd:1234 left-right extra\n", 0, {1}},      // trailing word
        {"abcd:1234 left-right\nbad\nab:cd left-right\n", 2, {2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszText);
        CStereoCameraList list;
        list.Parse(c.pszText);
        EXPECT_EQ(list.Entries().size(), c.nEntries);
        EXPECT_EQ(list.BadLines(), c.badLines);
    }

    // The list beside the program holds no camera, only an example that works once uncommented.
    const fs::path shipped = fs::read_symlink("/proc/self/exe").parent_path() / CStereoCameraList::kFileName;
    CStereoCameraList shippedList;
    ASSERT_TRUE(shippedList.Load(shipped.string()));
    EXPECT_TRUE(shippedList.Entries().empty());
    EXPECT_TRUE(shippedList.BadLines().empty());
    std::ifstream shippedText(shipped);
    std::string sLine;
    std::string sExample;
    while (std::getline(shippedText, sLine)) {
        // The second getline runs only after a heading was found, and so takes the line below it
        // as the example. With no heading the text stays empty, and the count of 1 further down
        // fails.
        if (sLine.rfind("# Example", 0) == 0 && std::getline(shippedText, sExample))
            break;
    }
    CStereoCameraList example;
    // Drops the leading "#" and spaces, which uncomments the line. If nothing else is on it, the
    // search gives npos; the minimum turns that into the string's length, so substr returns an
    // empty string instead of throwing.
    example.Parse(sExample.substr(std::min<size_t>(sExample.find_first_not_of("# "), sExample.size())));
    EXPECT_EQ(example.Entries().size(), 1u) << sExample;

    CStereoCameraList list;
    // The second entry is written in upper case but looked up by number, so case plays no part in
    // a match. Vendor and product both have to agree: 0x1235 finds nothing.
    list.Parse("abcd:1234 left-right\nABCD:5678 right-left\n");
    EXPECT_EQ(list.Find(0xabcd, 0x1234), EStereoLayout::LeftRight);
    EXPECT_EQ(list.Find(0xabcd, 0x5678), EStereoLayout::RightLeft);
    EXPECT_EQ(list.Find(0xabcd, 0x1235), EStereoLayout::None);
    // A failed load also clears the two entries parsed before, so no cameras of an older list
    // remain.
    EXPECT_FALSE(list.Load("/nonexistent/stereo-cameras.conf"));
    EXPECT_TRUE(list.Entries().empty());
}
}
