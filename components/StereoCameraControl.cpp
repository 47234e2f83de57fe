/*
 * Reads and writes the stereo properties of one attached camera, addressed by integer id.
 * AttachDevice has to come first: it records the path and layout that the property calls work
 * with, and until then they fail with kStereoNotAttached. The control holds no property values
 * itself. They live in CStereoCameraStore under the device path, so two controls attached to the
 * same path work on the same settings, and a successful SetProperty goes through the store to the
 * running stages.
 */
#include "StereoCameraControl.h"

#include "StereoCameraStore.h"

namespace
{
// Both ends are allowed: -2048 and 2048 pass, 2049 does not.
bool IsValidOffset(std::int32_t nValue)
{
    return nValue >= -kMaxStereoOffset && nValue <= kMaxStereoOffset;
}
}

int CStereoCameraControl::CheckCall(const CStereoPropertySetId* pSet, std::uint32_t nValueCount) const
{
    // The pointer is tested before it is dereferenced. Attachment comes last, so a wrong set or
    // value count reports its own code even on an unattached control.
    if (pSet == nullptr)
        return kStereoInvalidPointer;
    if (*pSet != kStereoPropertySet)
        return kStereoPropertySetUnsupported;
    if (nValueCount != 1)
        return kStereoInvalidArgument;
    if (!m_bAttached)
        return kStereoNotAttached;
    return kStereoOk;
}

int CStereoCameraControl::GetProperty(const CStereoPropertySetId* pSet, std::uint32_t nValueCount,
                                      std::int32_t* pValue, std::int32_t* pFlags, const std::uint32_t* pPropertyId,
                                      std::uint32_t /*nReserved*/)
{
    if (pValue == nullptr || pPropertyId == nullptr)
        return kStereoInvalidPointer;
    const int nCheck = CheckCall(pSet, nValueCount);
    if (nCheck != kStereoOk)
        return nCheck;

    const bool bStereo = m_eLayout != EStereoLayout::None;
    std::int32_t nFlags = kStereoPropertyReadable | kStereoPropertyWritable;
    // Answered for every attached camera, since this is how a caller learns whether the other ids
    // will work. On a camera with layout None those ids are reported as unsupported.
    if (*pPropertyId == STEREO_PROP_CAPABLE) {
        *pValue = bStereo ? 1 : 0;
        nFlags = kStereoPropertyReadable;
    } else {
        if (!bStereo)
            return kStereoPropertyIdUnsupported;
        const CStereoSettings settings = CStereoCameraStore::Instance().Get(m_sPath);
        switch (*pPropertyId) {
        case STEREO_PROP_ENABLE:
            *pValue = settings.bEnable ? 1 : 0;
            break;
        case STEREO_PROP_SWAP_EYES:
            *pValue = settings.bSwapEyes ? 1 : 0;
            break;
        case STEREO_PROP_COLOUR:
            *pValue = settings.nColour;
            break;
        case STEREO_PROP_OFFSET_Y:
            *pValue = settings.nOffsetY;
            break;
        case STEREO_PROP_OFFSET_X:
            *pValue = settings.nOffsetX;
            break;
        case STEREO_PROP_MODE:
            *pValue = settings.nMode;
            break;
        default:
            return kStereoPropertyIdUnsupported;
        }
    }
    // Reached on success alone, so a failed call leaves both out-values untouched. The flags are
    // optional.
    if (pFlags != nullptr)
        *pFlags = nFlags;
    return kStereoOk;
}

int CStereoCameraControl::SetProperty(const CStereoPropertySetId* pSet, std::uint32_t nValueCount,
                                      std::int32_t nValue, std::int32_t /*nFlags*/, std::uint32_t nPropertyId,
                                      std::uint32_t /*nReserved1*/, std::uint32_t /*nReserved2*/)
{
    const int nCheck = CheckCall(pSet, nValueCount);
    if (nCheck != kStereoOk)
        return nCheck;
    if (nPropertyId == STEREO_PROP_CAPABLE)
        return kStereoReadOnly;
    if (m_eLayout == EStereoLayout::None)
        return kStereoPropertyIdUnsupported;

    // The store takes the settings as a whole, so the current ones are read first and the other
    // values carried over. A rejected value or id returns before Set, which leaves the store and
    // the stages as they were.
    CStereoCameraStore& store = CStereoCameraStore::Instance();
    CStereoSettings settings = store.Get(m_sPath);
    switch (nPropertyId) {
    case STEREO_PROP_ENABLE:
        // Any non-zero value counts as on and reads back as 1.
        settings.bEnable = nValue != 0;
        break;
    case STEREO_PROP_SWAP_EYES:
        settings.bSwapEyes = nValue != 0;
        break;
    case STEREO_PROP_COLOUR:
        // The colour later serves as an index into a table of kStereoColourCount rows, so 0 to 4
        // pass.
        if (nValue < 0 || nValue >= kStereoColourCount)
            return kStereoInvalidArgument;
        settings.nColour = nValue;
        break;
    case STEREO_PROP_OFFSET_Y:
        if (!IsValidOffset(nValue))
            return kStereoInvalidArgument;
        settings.nOffsetY = nValue;
        break;
    case STEREO_PROP_OFFSET_X:
        if (!IsValidOffset(nValue))
            return kStereoInvalidArgument;
        settings.nOffsetX = nValue;
        break;
    case STEREO_PROP_MODE:
        // Kept without a range check: a mode other than 2 or 3 is valid and gives the plain
        // picture.
        settings.nMode = nValue;
        break;
    default:
        return kStereoPropertyIdUnsupported;
    }
    store.Set(m_sPath, settings);
    return kStereoOk;
}

int CStereoCameraControl::AttachDevice(const CStereoDevice* pDevice)
{
    if (pDevice == nullptr)
        return kStereoInvalidPointer;
    m_bAttached = true;
    m_sPath = pDevice->GetPath();
    m_eLayout = pDevice->GetLayout();
    // A stereo camera tells the store which half holds the left eye, which also updates stages
    // already running. Attaching a camera with layout None changes nothing in the store.
    if (m_eLayout != EStereoLayout::None)
        CStereoCameraStore::Instance().SetEyesReversed(m_sPath, m_eLayout == EStereoLayout::RightLeft);
    return kStereoOk;
}
