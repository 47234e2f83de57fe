#pragma once

#include <cstdint>
#include <vector>

// Where the pixels of one axis of a zoomed picture sample their source: the zoom keeps the
// source's centre and shows 1/factor of it (below 1.0 the whole source reduced on black),
// scaled to the target's length. The target range [m_nFirst, m_nEnd) lies on the picture
// (the rest is black); each target pixel there is source index m_index[i] blended with
// m_next[i] by m_weight[i] / 256. The zoom stage (target as long as the source) and the video
// window (target of the window's size) share it, so that both show the same region.
struct CZoomAxis
{
    static constexpr int kWeightOne = 256;

    int m_nFirst = 0;
    int m_nEnd = 0;
    std::vector<int32_t> m_index;
    std::vector<int32_t> m_next;    // the successor's index: m_index[i] + 1, or itself at weight 0
    std::vector<uint16_t> m_weight;

    void Build(int nSourceLength, int nTargetLength, double dFactor);
};
