/*
 * Holds, for each device path, the settings, the eye order and the running stages, all behind one
 * mutex. Set, SetEyesReversed and Register each end in Apply, so a stage gets the right values
 * whether it starts before or after they change.
 */
#include "StereoCameraStore.h"

#include <algorithm>

CStereoCameraStore& CStereoCameraStore::Instance()
{
    // Made on first use; C++ guarantees that threads arriving together still get one store.
    static CStereoCameraStore store;
    return store;
}

CStereoSettings CStereoCameraStore::Get(const std::string& sPath)
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    // Looked up with find, so that asking about an unknown path adds no entry.
    const auto it = m_cameras.find(sPath);
    return it != m_cameras.end() ? it->second.m_settings : CStereoSettings();
}

void CStereoCameraStore::Set(const std::string& sPath, const CStereoSettings& settings)
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    CCamera& camera = m_cameras[sPath];
    camera.m_settings = settings;
    for (const CGstElementPtr& pStage : camera.m_stages)
        Apply(camera, pStage.get());
}

void CStereoCameraStore::SetEyesReversed(const std::string& sPath, bool bReversed)
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    // Creates the entry with default settings when the path is new, so attaching, setting and
    // registering may come in any order.
    CCamera& camera = m_cameras[sPath];
    camera.m_bEyesReversed = bReversed;
    for (const CGstElementPtr& pStage : camera.m_stages)
        Apply(camera, pStage.get());
}

void CStereoCameraStore::Register(const std::string& sPath, GstElement* pStage)
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    CCamera& camera = m_cameras[sPath];
    camera.m_stages.emplace_back(GST_ELEMENT(gst_object_ref(pStage)));
    Apply(camera, pStage);
}

void CStereoCameraStore::Unregister(const std::string& sPath, GstElement* pStage)
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    const auto it = m_cameras.find(sPath);
    if (it == m_cameras.end())
        return;
    std::vector<CGstElementPtr>& stages = it->second.m_stages;
    // Drops the store's references to this stage. The camera's entry stays, so its settings
    // outlast the stage.
    stages.erase(std::remove_if(stages.begin(), stages.end(),
                                [pStage](const CGstElementPtr& pKept) { return pKept.get() == pStage; }),
                 stages.end());
}

void CStereoCameraStore::Apply(const CCamera& camera, GstElement* pStage)
{
    const CStereoSettings& settings = camera.m_settings;
    // The two swaps cancel out: a right-left camera gives true while the user's swap is off and
    // false once it is on. Callers hold the mutex here, so a stage's property handler must not
    // call the store, as std::mutex is not recursive.
    g_object_set(pStage, "enable", static_cast<gboolean>(settings.bEnable), "swap-eyes",
                 static_cast<gboolean>(settings.bSwapEyes != camera.m_bEyesReversed), "colour", settings.nColour,
                 "mode", settings.nMode, "offset-x", settings.nOffsetX, "offset-y", settings.nOffsetY, nullptr);
}
