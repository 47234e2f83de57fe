#pragma once

#include <cstdint>
#include <vector>

// What a zoomed picture shows of its source: 1/factor of it about the centre point, given as
// a share of the source's width and height (0.5, 0.5 is the middle). The view never leaves
// the picture: a centre too near an edge is taken as far in as the factor allows, and below
// and at factor 1.0, where the whole source is shown, the centre is always the middle.
struct CZoomView
{
    double dFactor = 1.0;
    double dCentreX = 0.5;
    double dCentreY = 0.5;

    // The centre point where the view can show it.
    CZoomView Clamped() const;
    // Moved by dViewsX, dViewsY times the view's own width and height (0.1: a tenth of it).
    CZoomView PannedBy(double dViewsX, double dViewsY) const;

    bool operator==(const CZoomView&) const = default;
};

// Where the pixels of one axis of a zoomed picture sample their source: the zoom shows
// 1/factor of the source about the centre point (below 1.0 the whole source reduced on
// black), scaled to the target's length. The target range [m_nFirst, m_nEnd) lies on the picture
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

    // dCentre: the view's centre as a share of the source's length, as CZoomView::Clamped()
    // gives it.
    void Build(int nSourceLength, int nTargetLength, double dFactor, double dCentre = 0.5);
};
