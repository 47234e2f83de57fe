#include "ZoomAxis.h"

#include <algorithm>
#include <cmath>

namespace {

double ClampedCentre(double dCentre, double dFactor)
{
    if (!(dFactor > 1.0))
        return 0.5;
    const double dHalfView = 0.5 / dFactor;
    return std::clamp(dCentre, dHalfView, 1.0 - dHalfView);
}

} // namespace

CZoomView CZoomView::Clamped() const
{
    return {dFactor, ClampedCentre(dCentreX, dFactor), ClampedCentre(dCentreY, dFactor)};
}

CZoomView CZoomView::PannedBy(double dViewsX, double dViewsY) const
{
    if (!(dFactor > 1.0))
        return Clamped();
    return CZoomView{dFactor, dCentreX + dViewsX / dFactor, dCentreY + dViewsY / dFactor}.Clamped();
}

void CZoomAxis::Build(int nSourceLength, int nTargetLength, double dFactor, double dCentre)
{
    m_index.assign(static_cast<size_t>(nTargetLength), 0);
    m_next.assign(static_cast<size_t>(nTargetLength), 0);
    m_weight.assign(static_cast<size_t>(nTargetLength), 0);
    m_nFirst = nTargetLength;
    m_nEnd = 0;

    const double dMiddle = nSourceLength / 2.0;
    const double dViewCentre = ClampedCentre(dCentre, dFactor) * nSourceLength;
    const double dScale = static_cast<double>(nSourceLength) / nTargetLength;
    for (int i = 0; i < nTargetLength; ++i) {
        // Source position of the target pixel's centre, in pixel-centre coordinates.
        const double dSource = ((i + 0.5) * dScale - dMiddle) / dFactor + dViewCentre - 0.5;
        if (dSource < -0.5 || dSource >= nSourceLength - 0.5)
            continue; // outside the reduced picture: black
        m_nFirst = std::min(m_nFirst, i);
        m_nEnd = i + 1;

        const double dClamped = std::clamp(dSource, 0.0, nSourceLength - 1.0);
        int nIndex = static_cast<int>(dClamped);
        int nWeight = static_cast<int>(std::lround((dClamped - nIndex) * kWeightOne));
        if (nWeight == kWeightOne) {
            ++nIndex;
            nWeight = 0;
        }
        m_index[static_cast<size_t>(i)] = nIndex;
        m_next[static_cast<size_t>(i)] = nWeight == 0 ? nIndex : std::min(nIndex + 1, nSourceLength - 1);
        m_weight[static_cast<size_t>(i)] = static_cast<uint16_t>(nWeight);
    }
    if (m_nFirst > m_nEnd)
        m_nFirst = m_nEnd;
}
