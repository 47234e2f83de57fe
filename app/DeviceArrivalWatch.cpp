#include "DeviceArrivalWatch.h"

namespace {

constexpr const char* kDeviceClasses[] = {"Video/Source", "Audio/Source"};

bool IsWatchedDevice(GstDevice* pDevice)
{
    for (const char* pszClasses : kDeviceClasses) {
        if (gst_device_has_classes(pDevice, pszClasses))
            return true;
    }
    return false;
}

} // namespace

CDeviceArrivalWatch::CDeviceArrivalWatch(std::function<void(unsigned nEventType)> onChange)
    : m_onChange(std::move(onChange))
    , m_pMonitor(OwnGstObject(gst_device_monitor_new()))
{
    for (const char* pszClasses : kDeviceClasses)
        gst_device_monitor_add_filter(m_pMonitor.get(), pszClasses, nullptr);
    if (!gst_device_monitor_start(m_pMonitor.get())) {
        m_pMonitor.reset();
        return;
    }
    WatchProviders();
}

CDeviceArrivalWatch::~CDeviceArrivalWatch()
{
    for (const CGstBusPtr& pBus : m_watchedBuses)
        gst_bus_remove_watch(pBus.get());
    if (m_pMonitor)
        gst_device_monitor_stop(m_pMonitor.get());
}

void CDeviceArrivalWatch::WatchProviders()
{
    // The monitor's own bus stops receiving its providers' news once any other monitor of
    // the same providers is disposed (GStreamer 1.22 shares one provider object between
    // monitors), and the capture engine makes a monitor for every enumeration: listen to
    // the providers the monitor started instead.
    const CGstBusPtr pMonitorBus(gst_device_monitor_get_bus(m_pMonitor.get()));
    gst_bus_set_flushing(pMonitorBus.get(), TRUE);

    gchar** ppszNames = gst_device_monitor_get_providers(m_pMonitor.get());
    for (gchar** ppszName = ppszNames; ppszName && *ppszName; ++ppszName) {
        const CGstObjectPtr<GstDeviceProvider> pProvider(gst_device_provider_factory_get_by_name(*ppszName));
        if (!pProvider)
            continue;
        CGstBusPtr pBus(gst_device_provider_get_bus(pProvider.get()));
        // Starting announces the devices already there; only later changes are news.
        while (GstMessage* pMessage = gst_bus_pop(pBus.get()))
            gst_message_unref(pMessage);
        if (gst_bus_add_watch(pBus.get(), &CDeviceArrivalWatch::OnBusMessage, this) != 0)
            m_watchedBuses.push_back(std::move(pBus));
    }
    g_strfreev(ppszNames);
}

gboolean CDeviceArrivalWatch::OnBusMessage(GstBus* /*pBus*/, GstMessage* pMessage, gpointer pData)
{
    auto* self = static_cast<CDeviceArrivalWatch*>(pData);
    GstDevice* pDevice = nullptr;
    unsigned nEventType = 0;
    switch (GST_MESSAGE_TYPE(pMessage)) {
    case GST_MESSAGE_DEVICE_ADDED:
        gst_message_parse_device_added(pMessage, &pDevice);
        nEventType = DBT_DEVICEARRIVAL;
        break;
    case GST_MESSAGE_DEVICE_REMOVED:
        gst_message_parse_device_removed(pMessage, &pDevice);
        nEventType = DBT_DEVICEREMOVECOMPLETE;
        break;
    default:
        return G_SOURCE_CONTINUE;
    }
    const CGstObjectPtr<GstDevice> pOwned(pDevice);
    if (pDevice && IsWatchedDevice(pDevice))
        self->m_onChange(nEventType);
    return G_SOURCE_CONTINUE;
}
