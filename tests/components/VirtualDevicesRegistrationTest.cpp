/*
 * Checks that virtual capture devices stay out of the device list until an environment variable
 * asks for them, and then what the three of them offer. It is a single test because its order
 * matters: the refusals come first, then the registration, the details of each device, and finally
 * repeated registration.
 */
#include "GstTestSupport.h"
#include "VirtualDevices.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace
{
size_t CountVirtual(const std::vector<CListedDevice>& devices)
{
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // Real devices on the machine do not affect the count.
    return std::count_if(devices.begin(), devices.end(),
                         [](const CListedDevice& device) { return device.m_sPath.rfind("virtual:", 0) == 0; });
}

// The result points into the given vector, so it is valid only while that vector exists unchanged;
// nullptr means no device has the path.
const CListedDevice* FindPath(const std::vector<CListedDevice>& devices, const std::string& sPath)
{
    for (const CListedDevice& device : devices) {
        if (device.m_sPath == sPath)
            return &device;
    }
    return nullptr;
}

bool Offers(const CListedDevice& device, const char* pszCaps)
{
    const CGstCapsPtr pWanted(gst_caps_from_string(pszCaps));
    // True as soon as one format is shared, so the device may offer others too. A device without
    // caps offers nothing.
    return device.m_pCaps != nullptr && gst_caps_can_intersect(pWanted.get(), device.m_pCaps.get());
}

// Registration lasts for the process, so this test runs alone in its program.
TEST(VirtualDevicesRegistration, DevicesAreListedOnlyOnceRegistrationIsRequested)
{
    gst_init(nullptr, nullptr);
    const auto classes = {"Video/Source", "Audio/Source"};

    // Clears a value inherited from the environment, which would otherwise decide the first
    // checks.
    unsetenv(kVirtualDevicesVariable);
    EXPECT_EQ(CountVirtual(ListDevices(classes)), 0u) << "never by default";
    EXPECT_FALSE(RegisterVirtualDevicesIfRequested());
    setenv(kVirtualDevicesVariable, "0", 1);
    EXPECT_FALSE(RegisterVirtualDevicesIfRequested());
    EXPECT_EQ(CountVirtual(ListDevices(classes)), 0u);
    // The source element must be absent too, not just missing from the device list.
    EXPECT_EQ(gst_element_factory_find("talwickdocumentcamerasrc"), nullptr);

    setenv(kVirtualDevicesVariable, "1", 1);
    ASSERT_TRUE(RegisterVirtualDevicesIfRequested());
    const std::vector<CListedDevice> devices = ListDevices(classes);
    EXPECT_EQ(CountVirtual(devices), 3u);

    const CListedDevice* pCamera = FindPath(devices, kDocumentCameraPath);
    ASSERT_NE(pCamera, nullptr);
    EXPECT_EQ(pCamera->m_sName, "Document camera (virtual)");
    EXPECT_EQ(pCamera->m_sClass, "Video/Source");
    for (const char* pszFormat : {"video/x-raw, format=BGR, width=640, height=480, framerate=30/1",
                                  "video/x-raw, format=BGR, width=1280, height=720, framerate=30/1",
                                  "video/x-raw, format=BGR, width=1920, height=1080, framerate=30/1"})
        EXPECT_TRUE(Offers(*pCamera, pszFormat)) << pszFormat;
    // The first structure is the preferred one. It belongs to the caps and is not freed here.
    const GstStructure* pDefault = gst_caps_get_structure(pCamera->m_pCaps.get(), 0);
    int nWidth = 0;
    int nHeight = 0;
    // Reading an int fails on a range or list, so this also requires a fixed size.
    ASSERT_TRUE(gst_structure_get_int(pDefault, "width", &nWidth) && gst_structure_get_int(pDefault, "height", &nHeight));
    // Packs both sides into one number, 6400480, so a single check covers them.
    EXPECT_EQ(nWidth * 10000 + nHeight, 640 * 10000 + 480) << "640 x 480 is offered first";

    const CListedDevice* pMicrophone = FindPath(devices, kMicrophonePath);
    ASSERT_NE(pMicrophone, nullptr);
    EXPECT_EQ(pMicrophone->m_sName, "Microphone (virtual)");
    EXPECT_EQ(pMicrophone->m_sClass, "Audio/Source");
    EXPECT_TRUE(Offers(*pMicrophone, "audio/x-raw, format=S16LE, rate=48000, channels=1, layout=interleaved"));

    const CListedDevice* pStereoCamera = FindPath(devices, kStereoCameraPath);
    ASSERT_NE(pStereoCamera, nullptr);
    EXPECT_EQ(pStereoCamera->m_sName, "Stereo camera (virtual)");
    EXPECT_EQ(pStereoCamera->m_sClass, "Video/Source");
    EXPECT_TRUE(Offers(*pStereoCamera, "video/x-raw, format=BGR, width=640, height=480, framerate=30/1"));

    // Both calls must report success although the devices exist already, and the count below must
    // still be 3, not 6.
    EXPECT_TRUE(RegisterVirtualDevices()) << "a second request changes nothing";
    EXPECT_TRUE(RegisterAllVirtualDevices());
    EXPECT_EQ(CountVirtual(ListDevices(classes)), 3u);
}
}
