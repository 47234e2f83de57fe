/*
 * Holds one camera as its device, its capture bin and the format filter made with that bin, and
 * translates between the camera's formats and those callers see. The filter's "caps" property
 * carries the chosen format: SetFormat writes it and GetFormat reads it back. Widths are divided
 * by EyeWidthDivisor() on the way out and multiplied by it on the way in. Before a successful
 * Open, queries return false, empty or null.
 */
#include "CameraInUse.h"

#include "CameraControls.h"
#include "PipelineStages.h"

bool CCameraInUse::Open(CGstObjectPtr<GstDevice> pDevice, const QString& strDisplayName,
                        const QString& strFriendlyName)
{
    // Closing first means that a failed Open leaves no camera rather than the previous one, and
    // that m_bStereo starts false.
    Close();
    if (!pDevice)
        return false;
    CGstElementPtr pFormatFilter;
    CGstElementPtr pBin = MakeVideoCaptureBin(pDevice.get(), pFormatFilter);
    if (!pBin)
        return false;
    m_pDevice = std::move(pDevice);
    m_pBin = std::move(pBin);
    m_pFormatFilter = std::move(pFormatFilter);
    m_strDisplayName = strDisplayName;
    m_strFriendlyName = strFriendlyName;
    return true;
}

void CCameraInUse::Close()
{
    m_pFormatFilter.reset();
    m_pBin.reset();
    m_pDevice.reset();
    m_strDisplayName.clear();
    m_strFriendlyName.clear();
    m_bStereo = false;
}

bool CCameraInUse::GetFormat(CCaptureFormat& format) const
{
    if (!m_pFormatFilter || !m_pDevice)
        return false;
    // The property read hands over a reference of its own, which pCaps releases.
    GstCaps* pChosen = nullptr;
    g_object_get(m_pFormatFilter.get(), "caps", &pChosen, nullptr);
    CGstCapsPtr pCaps(pChosen);
    if (!pCaps || gst_caps_is_any(pCaps.get()))
    {
        // Nothing chosen yet: the camera's own format.
        const CGstCapsPtr pDeviceCaps(gst_device_get_caps(m_pDevice.get()));
        pCaps = CCaptureFormats::Default(pDeviceCaps.get());
    }
    if (!CCaptureFormats::Read(pCaps.get(), format))
        return false;
    // With a divisor of 2, a camera width of 1280 is reported as 640, and SetFormat turns 640 back
    // into 1280.
    format.nWidth /= EyeWidthDivisor();
    return true;
}

void CCameraInUse::SetFormat(int nWidth, int nHeight, std::int32_t nFrameTime)
{
    if (!m_pFormatFilter || !m_pDevice)
        return;
    const CGstCapsPtr pDeviceCaps(gst_device_get_caps(m_pDevice.get()));
    const CGstCapsPtr pCaps =
        CCaptureFormats::Choose(pDeviceCaps.get(), nWidth * EyeWidthDivisor(), nHeight, nFrameTime);
    // When Choose yields nothing, the filter keeps its earlier caps.
    if (pCaps)
        g_object_set(m_pFormatFilter.get(), "caps", pCaps.get(), nullptr);
}

std::vector<CCaptureFormat> CCameraInUse::GetOfferedFormats() const
{
    if (!m_pDevice || !m_pFormatFilter)
        return {};
    const CGstCapsPtr pDeviceCaps(gst_device_get_caps(m_pDevice.get()));
    std::vector<CCaptureFormat> offered = CCaptureFormats::Offered(pDeviceCaps.get());
    for (CCaptureFormat& format : offered)
        format.nWidth /= EyeWidthDivisor();
    return offered;
}

CGstElementPtr CCameraInUse::GetSource() const
{
    if (!m_pBin || !m_pFormatFilter)
        return {};
    // Walks upstream from the filter: the source is the parent of the pad linked to its input,
    // null while nothing is linked.
    const CGstObjectPtr<GstPad> pFormatInput(gst_element_get_static_pad(m_pFormatFilter.get(), "sink"));
    const CGstObjectPtr<GstPad> pSourceOutput(pFormatInput ? gst_pad_get_peer(pFormatInput.get()) : nullptr);
    return CGstElementPtr(pSourceOutput ? gst_pad_get_parent_element(pSourceOutput.get()) : nullptr);
}

std::unique_ptr<ICameraControls> CCameraInUse::OpenControls() const
{
    const CGstElementPtr pSource = GetSource();
    return pSource ? OpenCameraControls(m_pDevice.get(), pSource.get()) : nullptr;
}
