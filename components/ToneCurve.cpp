/*
 * Works out a 256-entry table once per setting, so that Apply costs one lookup per byte.
 */
#include "ToneCurve.h"

#include <algorithm>
#include <cmath>

CToneCurve::CToneCurve()
{
    Set(kDefaultBrightness, kDefaultContrast);
}

void CToneCurve::Set(int nBrightness, int nContrast)
{
    nBrightness = std::clamp(nBrightness, kMinBrightness, kMaxBrightness);
    nContrast = std::clamp(nContrast, kMinContrast, kMaxContrast);
    m_bIdentity = true;
    for (int v = 0; v < 256; ++v) {
        // With brightness 50 and contrast 200, v = 100 gives -56 + 128 + 64 = 136.
        const double dValue = (v - 128) * (nContrast / 100.0) + 128 + nBrightness * 1.28;
        m_table[v] = static_cast<uint8_t>(std::clamp(std::lround(dValue), 0L, 255L));
        m_bIdentity = m_bIdentity && m_table[v] == v;
    }
}

void CToneCurve::Apply(const uint8_t* pSource, uint8_t* pTarget, size_t nBytes) const
{
    for (size_t i = 0; i < nBytes; ++i)
        pTarget[i] = m_table[pSource[i]];
}
