#include "VirtualDeviceRegistry.h"

CVirtualDeviceRegistry& CVirtualDeviceRegistry::Instance()
{
    static CVirtualDeviceRegistry registry;
    return registry;
}

std::vector<CVirtualDeviceRegistry::CEntry>::iterator CVirtualDeviceRegistry::Find(const std::string& sPath)
{
    for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
        if (it->m_sPath == sPath)
            return it;
    }
    return m_entries.end();
}

bool CVirtualDeviceRegistry::Plug(const std::string& sPath, const std::string& sName, EVirtualDeviceKind eKind)
{
    if (sPath.empty())
        return false;
    const std::lock_guard<std::mutex> lock(m_mutex);
    auto it = Find(sPath);
    if (it != m_entries.end()) {
        if (!it->m_bFailed)
            return false;
        Withdraw(*it);
        m_entries.erase(it);
    }
    CEntry entry;
    entry.m_sPath = sPath;
    entry.m_sName = sName;
    entry.m_eKind = eKind;
    entry.m_pConnection = std::make_shared<CCameraConnection>();
    Announce(entry);
    m_entries.push_back(std::move(entry));
    return true;
}

bool CVirtualDeviceRegistry::Unplug(const std::string& sPath, EVirtualDeviceKind eKind)
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    auto it = Find(sPath);
    if (it == m_entries.end() || it->m_eKind != eKind)
        return false;
    it->m_pConnection->Lose();
    Withdraw(*it);
    m_entries.erase(it);
    return true;
}

bool CVirtualDeviceRegistry::Fail(const std::string& sPath, EVirtualDeviceKind eKind)
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    auto it = Find(sPath);
    if (it == m_entries.end() || it->m_eKind != eKind)
        return false;
    it->m_bFailed = true;
    it->m_pConnection->Lose();
    return true;
}

CVirtualDeviceRegistry::EConnectResult CVirtualDeviceRegistry::Connect(
    const std::string& sPath, std::shared_ptr<CCameraConnection>* ppConnection)
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    auto it = Find(sPath);
    if (it == m_entries.end())
        return EConnectResult::NotPlugged;
    if (it->m_bFailed)
        return EConnectResult::Failed;
    *ppConnection = it->m_pConnection;
    return EConnectResult::Connected;
}

std::optional<EVirtualDeviceKind> CVirtualDeviceRegistry::KindOf(const std::string& sPath)
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    const auto it = Find(sPath);
    if (it == m_entries.end())
        return std::nullopt;
    return it->m_eKind;
}

GList* CVirtualDeviceRegistry::CreateDevices()
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    GList* pDevices = nullptr;
    for (const CEntry& entry : m_entries)
        pDevices = g_list_append(
            pDevices, gst_object_ref_sink(CreateVirtualDevice(entry.m_eKind, entry.m_sPath, entry.m_sName)));
    return pDevices;
}

void CVirtualDeviceRegistry::Attach(GstDeviceProvider* pProvider)
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    m_pProvider = pProvider;
    for (CEntry& entry : m_entries)
        Announce(entry);
}

void CVirtualDeviceRegistry::Detach(GstDeviceProvider* pProvider)
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    if (m_pProvider != pProvider)
        return;
    // The provider drops its own list of devices when it stops.
    for (CEntry& entry : m_entries)
        entry.m_pAnnounced.reset();
    m_pProvider = nullptr;
}

void CVirtualDeviceRegistry::Announce(CEntry& entry)
{
    if (m_pProvider == nullptr)
        return;
    GstDevice* pDevice = CreateVirtualDevice(entry.m_eKind, entry.m_sPath, entry.m_sName);
    entry.m_pAnnounced.reset(GST_DEVICE(gst_object_ref(pDevice)));
    gst_device_provider_device_add(m_pProvider, pDevice);
}

void CVirtualDeviceRegistry::Withdraw(CEntry& entry)
{
    if (m_pProvider != nullptr && entry.m_pAnnounced != nullptr)
        gst_device_provider_device_remove(m_pProvider, entry.m_pAnnounced.get());
    entry.m_pAnnounced.reset();
}
