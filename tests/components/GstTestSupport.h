#pragma once

#include "GstOwners.h"

#include <gst/app/gstappsink.h>
#include <gst/check/gstharness.h>
#include <gst/video/video.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <initializer_list>
#include <string>
#include <vector>

// Helpers shared by the components tests: owners, BGR frames, bus waits.

struct CHarnessTeardown
{
    void operator()(GstHarness* pHarness) const { gst_harness_teardown(pHarness); }
};
using CHarnessPtr = std::unique_ptr<GstHarness, CHarnessTeardown>;

using CPixel = std::array<uint8_t, 3>; // blue, green, red

inline GstVideoInfo BgrInfo(int nWidth, int nHeight)
{
    GstVideoInfo info;
    gst_video_info_set_format(&info, GST_VIDEO_FORMAT_BGR, nWidth, nHeight);
    GST_VIDEO_INFO_FPS_N(&info) = 30;
    GST_VIDEO_INFO_FPS_D(&info) = 1;
    return info;
}

inline std::string BgrCapsString(int nWidth, int nHeight)
{
    return "video/x-raw, format=BGR, width=" + std::to_string(nWidth) + ", height=" + std::to_string(nHeight) +
           ", framerate=30/1";
}

// A new BGR frame of the info's layout (rows padded to 4 bytes) filled pixel by pixel.
inline CGstBufferPtr MakeBgrFrame(const GstVideoInfo& info, const std::function<CPixel(int, int)>& pixel)
{
    CGstBufferPtr pBuffer(gst_buffer_new_allocate(nullptr, GST_VIDEO_INFO_SIZE(&info), nullptr));
    GstVideoFrame frame;
    if (!gst_video_frame_map(&frame, &info, pBuffer.get(), GST_MAP_WRITE))
        return nullptr;
    auto* pData = static_cast<uint8_t*>(GST_VIDEO_FRAME_PLANE_DATA(&frame, 0));
    const int nStride = GST_VIDEO_FRAME_PLANE_STRIDE(&frame, 0);
    for (int y = 0; y < GST_VIDEO_INFO_HEIGHT(&info); ++y) {
        uint8_t* pRow = pData + y * nStride;
        for (int x = 0; x < GST_VIDEO_INFO_WIDTH(&info); ++x) {
            const CPixel value = pixel(x, y);
            pRow[3 * x] = value[0];
            pRow[3 * x + 1] = value[1];
            pRow[3 * x + 2] = value[2];
        }
    }
    gst_video_frame_unmap(&frame);
    return pBuffer;
}

// Read access to the pixels of a BGR buffer.
class CBgrView
{
public:
    CBgrView(GstBuffer* pBuffer, const GstVideoInfo& info)
    {
        m_bMapped = gst_video_frame_map(&m_frame, &info, pBuffer, GST_MAP_READ) != FALSE;
    }
    ~CBgrView()
    {
        if (m_bMapped)
            gst_video_frame_unmap(&m_frame);
    }
    CBgrView(const CBgrView&) = delete;
    CBgrView& operator=(const CBgrView&) = delete;

    bool IsMapped() const { return m_bMapped; }
    int Width() const { return GST_VIDEO_FRAME_WIDTH(&m_frame); }
    int Height() const { return GST_VIDEO_FRAME_HEIGHT(&m_frame); }
    const uint8_t* Row(int y) const
    {
        return static_cast<const uint8_t*>(GST_VIDEO_FRAME_PLANE_DATA(&m_frame, 0)) +
               y * GST_VIDEO_FRAME_PLANE_STRIDE(&m_frame, 0);
    }
    CPixel At(int x, int y) const
    {
        const uint8_t* p = Row(y) + 3 * x;
        return {p[0], p[1], p[2]};
    }
    // Same visible pixels (the row padding is not compared).
    bool SamePixels(const CBgrView& other) const
    {
        if (Width() != other.Width() || Height() != other.Height())
            return false;
        for (int y = 0; y < Height(); ++y) {
            if (std::memcmp(Row(y), other.Row(y), static_cast<size_t>(Width()) * 3) != 0)
                return false;
        }
        return true;
    }

private:
    GstVideoFrame m_frame{};
    bool m_bMapped = false;
};

// The next message of one of the types on the bus, waiting up to nSeconds.
inline CGstMessagePtr WaitForMessage(GstBus* pBus, GstMessageType types, int nSeconds = 5)
{
    return CGstMessagePtr(gst_bus_timed_pop_filtered(pBus, nSeconds * GST_SECOND, types));
}

// The string property "device.path" of a device, empty when it has none.
inline std::string DevicePath(GstDevice* pDevice)
{
    GstStructure* pProperties = gst_device_get_properties(pDevice);
    if (pProperties == nullptr)
        return {};
    const gchar* pszPath = gst_structure_get_string(pProperties, "device.path");
    std::string sPath = pszPath != nullptr ? pszPath : "";
    gst_structure_free(pProperties);
    return sPath;
}

// Owner of a GList of devices as gst_device_monitor_get_devices returns it.
struct CDeviceListFree
{
    void operator()(GList* pList) const { g_list_free_full(pList, gst_object_unref); }
};
using CDeviceListPtr = std::unique_ptr<GList, CDeviceListFree>;

// What a device monitor shows of one device.
struct CListedDevice
{
    std::string m_sName;
    std::string m_sClass;
    std::string m_sPath;
    CGstCapsPtr m_pCaps;
};

// The devices a new monitor of those classes lists, in its order.
inline std::vector<CListedDevice> ListDevices(std::initializer_list<const char*> classes)
{
    const CGstObjectPtr<GstDeviceMonitor> pMonitor(gst_device_monitor_new());
    for (const char* pszClasses : classes)
        gst_device_monitor_add_filter(pMonitor.get(), pszClasses, nullptr);
    std::vector<CListedDevice> listed;
    if (!gst_device_monitor_start(pMonitor.get()))
        return listed;
    const CDeviceListPtr pDevices(gst_device_monitor_get_devices(pMonitor.get()));
    for (GList* pItem = pDevices.get(); pItem != nullptr; pItem = pItem->next) {
        GstDevice* pDevice = GST_DEVICE(pItem->data);
        gchar* pszName = gst_device_get_display_name(pDevice);
        gchar* pszClass = gst_device_get_device_class(pDevice);
        listed.push_back({pszName, pszClass, DevicePath(pDevice), CGstCapsPtr(gst_device_get_caps(pDevice))});
        g_free(pszName);
        g_free(pszClass);
    }
    gst_device_monitor_stop(pMonitor.get());
    return listed;
}
