#pragma once

#include "GstOwners.h"

#include <functional>
#include <vector>

// Device-change codes: a device was plugged in, a device was pulled out.
constexpr unsigned DBT_DEVICEARRIVAL = 0x8000;
constexpr unsigned DBT_DEVICEREMOVECOMPLETE = 0x8004;

// Tells the UI thread when a camera or a microphone is plugged in or pulled out. A device
// monitor of video and audio sources keeps their device providers watching for changes;
// the providers' buses are watched from the main loop. The devices present when the watch
// starts are not reported.
class CDeviceArrivalWatch
{
public:
    // Starts watching; the handler gets DBT_DEVICEARRIVAL or DBT_DEVICEREMOVECOMPLETE on the
    // thread of the default main loop. When no monitor can be started, nothing is reported.
    explicit CDeviceArrivalWatch(std::function<void(unsigned nEventType)> onChange);
    ~CDeviceArrivalWatch();
    CDeviceArrivalWatch(const CDeviceArrivalWatch&) = delete;
    CDeviceArrivalWatch& operator=(const CDeviceArrivalWatch&) = delete;

private:
    void WatchProviders();
    static gboolean OnBusMessage(GstBus* pBus, GstMessage* pMessage, gpointer pData);

    std::function<void(unsigned)> m_onChange;
    CGstObjectPtr<GstDeviceMonitor> m_pMonitor;
    std::vector<CGstBusPtr> m_watchedBuses;
};
