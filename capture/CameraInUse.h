#pragma once

#include "CaptureFormat.h"
#include "GLibOwners.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

class ICameraControls;

// The camera the pipeline takes its picture from: its device, its names, its "Video Capture"
// bin (the source and a format filter that holds the chosen format, so that the format
// survives rebuilding the chain behind it), and whether it is a side-by-side stereo camera
// whose frames go through a stereo stage. The formats of such a camera are those of its 3D
// picture, one eye wide, in every call here.
class CCameraInUse
{
public:
    // Makes the bin for pDevice; false (and nothing in use) when it cannot be made.
    bool Open(CGstObjectPtr<GstDevice> pDevice, const QString& strDisplayName, const QString& strFriendlyName);
    // Forgets the camera; the bin must be out of the pipeline.
    void Close();
    bool IsOpen() const { return m_pBin != nullptr; }

    GstElement* GetBin() const { return m_pBin.get(); }
    GstDevice* GetDevice() const { return m_pDevice.get(); }
    // The stable identity, and the name users see; empty when none is in use.
    const QString& GetDisplayName() const { return m_strDisplayName; }
    const QString& GetFriendlyName() const { return m_strFriendlyName; }
    void SetStereo(bool bStereo) { m_bStereo = bStereo; }
    bool IsStereo() const { return m_bStereo; }

    // The chosen format, or the camera's own before one was chosen. False when unknown.
    bool GetFormat(CCaptureFormat& format) const;
    // Asks for this size at the offered rate nearest the frame time; a size the camera does
    // not offer leaves the format as it was.
    void SetFormat(int nWidth, int nHeight, std::int32_t nFrameTime);
    std::vector<CCaptureFormat> GetOfferedFormats() const;
    // The camera's source element, in front of the format filter; null without one.
    CGstElementPtr GetSource() const;
    // Its controls; null when it has none to reach.
    std::unique_ptr<ICameraControls> OpenControls() const;

private:
    int EyeWidthDivisor() const { return m_bStereo ? 2 : 1; }

    CGstObjectPtr<GstDevice> m_pDevice;
    CGstElementPtr m_pBin;
    CGstElementPtr m_pFormatFilter;    // inside the bin
    QString m_strDisplayName;
    QString m_strFriendlyName;
    bool m_bStereo = false;
};
