#pragma once

#include "GstOwners.h"
#include "StereoSettings.h"

#include <map>
#include <mutex>
#include <string>
#include <vector>

// The stereo settings each camera holds while the program runs, by device path, as a stereo
// camera keeps them itself while it is powered. Every stereo stage of a running camera
// (talwickstereoprocessor with "device-path") is kept at its camera's values: when it starts
// and whenever they change. Safe from any thread.
class CStereoCameraStore
{
public:
    static CStereoCameraStore& Instance();

    // The values held for the camera; the defaults for a camera nobody has set.
    CStereoSettings Get(const std::string& sPath);

    // Keeps the values for the camera and applies them to its running stages.
    void Set(const std::string& sPath, const CStereoSettings& settings);

    // Whether the camera gives its left eye in the right half of the frame; its stages then
    // swap the halves unless the user swapped the eyes.
    void SetEyesReversed(const std::string& sPath, bool bReversed);

    // For the stages: one starts showing the camera's picture (and gets its values at once),
    // or stops. The store holds a reference to each registered stage.
    void Register(const std::string& sPath, GstElement* pStage);
    void Unregister(const std::string& sPath, GstElement* pStage);

private:
    struct CCamera
    {
        CStereoSettings m_settings;
        bool m_bEyesReversed = false;
        std::vector<CGstElementPtr> m_stages;
    };

    static void Apply(const CCamera& camera, GstElement* pStage);

    std::mutex m_mutex;
    std::map<std::string, CCamera> m_cameras;
};
