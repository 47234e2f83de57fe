#pragma once

#include <QRect>

#include <optional>

// Where the video goes inside its host's client area.
class CVideoPlacement
{
public:
    // Fit: as large as possible with the video's aspect ratio, centred.
    static constexpr int FitMode = 0;
    // Native size, centred, with the left edge on an odd screen column (the line-interleaved
    // stereo picture only separates the eyes on such columns).
    static constexpr int NativeOddColumnMode = 2;
    // Keep the mode of the previous placement.
    static constexpr int KeepMode = -1;

    // The video's rectangle in host client coordinates for a host of nHostWidth x
    // nHostHeight whose client origin lies on screen column nHostScreenX, and a video of
    // nVideoWidth x nVideoHeight. Empty for a mode that sets no position.
    static std::optional<QRect> Compute(int nMode, int nHostWidth, int nHostHeight, int nVideoWidth,
                                        int nVideoHeight, int nHostScreenX);
};
