#include "VideoPlacement.h"

std::optional<QRect> CVideoPlacement::Compute(int nMode, int nHostWidth, int nHostHeight, int nVideoWidth,
                                              int nVideoHeight, int nHostScreenX)
{
    if (nMode == FitMode)
    {
        if (nVideoHeight == 0 || nHostHeight == 0)
            return std::nullopt;
        const float videoAspect = static_cast<float>(nVideoWidth) / static_cast<float>(nVideoHeight);
        const float hostAspect = static_cast<float>(nHostWidth) / static_cast<float>(nHostHeight);
        // The aspects are single-precision values, the sizes are computed from them in double
        // precision and truncated: a 1280 x 720 video in an 800 x 600 host is 449 rows high.
        if (hostAspect < videoAspect)
        {
            const int nHeight = static_cast<int>(static_cast<double>(nHostWidth) / videoAspect);
            return QRect(0, (nHostHeight - nHeight) / 2, nHostWidth, nHeight);
        }
        const int nWidth = static_cast<int>(static_cast<double>(nHostHeight) * videoAspect);
        return QRect((nHostWidth - nWidth) / 2, 0, nWidth, nHostHeight);
    }
    if (nMode == NativeOddColumnMode)
    {
        int nLeft = (nHostWidth - nVideoWidth) / 2;
        const int nTop = (nHostHeight - nVideoHeight) / 2;
        if ((nHostScreenX + nLeft) % 2 == 0)
            ++nLeft;
        return QRect(nLeft, nTop, nVideoWidth, nVideoHeight);
    }
    return std::nullopt;
}
