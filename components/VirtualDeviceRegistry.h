#pragma once

#include "CameraConnection.h"
#include "GstOwners.h"
#include "VirtualDevice.h"

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

// The virtual devices plugged in, in plug-in order, with the health of each camera. While the
// device provider runs, every change reaches its bus as device-added / device-removed.
class CVirtualDeviceRegistry
{
public:
    static CVirtualDeviceRegistry& Instance();

    // Plugs a device in. A failed device of the same path is first unplugged, as when a broken
    // camera is pulled out and plugged in again. False when a working one is plugged in there.
    bool Plug(const std::string& sPath, const std::string& sName, EVirtualDeviceKind eKind);
    // Pulls the device of that path and kind out; its running sources lose their connection.
    bool Unplug(const std::string& sPath, EVirtualDeviceKind eKind);
    // Breaks the device of that path and kind: it stays listed, its running sources lose their
    // connection and new ones cannot open it until it is plugged in again.
    bool Fail(const std::string& sPath, EVirtualDeviceKind eKind);

    enum class EConnectResult
    {
        Connected,
        NotPlugged,
        Failed,
    };
    // Opens the device for a source; *ppConnection is set when Connected.
    EConnectResult Connect(const std::string& sPath, std::shared_ptr<CCameraConnection>* ppConnection);

    // The kind of the device plugged in at sPath (working or failed); none when no device is.
    std::optional<EVirtualDeviceKind> KindOf(const std::string& sPath);

    // For the device provider: new devices for a probe, and its start and stop.
    GList* CreateDevices();
    void Attach(GstDeviceProvider* pProvider);
    void Detach(GstDeviceProvider* pProvider);

private:
    struct CEntry
    {
        std::string m_sPath;
        std::string m_sName;
        EVirtualDeviceKind m_eKind = EVirtualDeviceKind::DocumentCamera;
        std::shared_ptr<CCameraConnection> m_pConnection;
        bool m_bFailed = false;
        CGstObjectPtr<GstDevice> m_pAnnounced; // the device on the running provider's list
    };

    std::vector<CEntry>::iterator Find(const std::string& sPath);
    void Announce(CEntry& entry);
    void Withdraw(CEntry& entry);

    std::mutex m_mutex;
    std::vector<CEntry> m_entries;
    GstDeviceProvider* m_pProvider = nullptr; // the running provider, which outlives its run
};
