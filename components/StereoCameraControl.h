#pragma once

#include "IStereoCameraControl.h"

#include <string>

// IStereoCameraControl over CStereoCameraStore: the values of the attached camera are kept
// there by its device path and reach its running stereo stages from there.
class CStereoCameraControl final : public IStereoCameraControl
{
public:
    int GetProperty(const CStereoPropertySetId* pSet, std::uint32_t nValueCount, std::int32_t* pValue,
                    std::int32_t* pFlags, const std::uint32_t* pPropertyId, std::uint32_t nReserved) override;
    int SetProperty(const CStereoPropertySetId* pSet, std::uint32_t nValueCount, std::int32_t nValue,
                    std::int32_t nFlags, std::uint32_t nPropertyId, std::uint32_t nReserved1,
                    std::uint32_t nReserved2) override;
    int AttachDevice(const CStereoDevice* pDevice) override;

private:
    // The checks every property call makes first; kStereoOk when the call may go on.
    int CheckCall(const CStereoPropertySetId* pSet, std::uint32_t nValueCount) const;

    bool m_bAttached = false;
    std::string m_sPath;
    EStereoLayout m_eLayout = EStereoLayout::None;
};
