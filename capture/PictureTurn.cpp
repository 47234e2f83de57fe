#include "PictureTurn.h"

#include <gst/video/video.h>

int TurnDirection(const CCameraTurn& turn)
{
    // Mirrored after the turn: upright becomes a left-right flip, a quarter turn one of the
    // diagonal flips, a half turn an upside-down flip.
    static constexpr GstVideoOrientationMethod kTurned[] = {
        GST_VIDEO_ORIENTATION_IDENTITY, GST_VIDEO_ORIENTATION_90R, GST_VIDEO_ORIENTATION_180,
        GST_VIDEO_ORIENTATION_90L};
    static constexpr GstVideoOrientationMethod kTurnedAndMirrored[] = {
        GST_VIDEO_ORIENTATION_HORIZ, GST_VIDEO_ORIENTATION_UL_LR, GST_VIDEO_ORIENTATION_VERT,
        GST_VIDEO_ORIENTATION_UR_LL};
    const int nQuarter = ((turn.nQuarterTurns % 4) + 4) % 4;
    return turn.bMirror ? kTurnedAndMirrored[nQuarter] : kTurned[nQuarter];
}

bool TurnSwapsSides(const CCameraTurn& turn)
{
    return turn.nQuarterTurns % 2 != 0;
}

CCameraTurn QuarterTurnedOn(const CCameraTurn& turn)
{
    return {(turn.nQuarterTurns + 1) % 4, turn.bMirror};
}

CCameraTurn MirrorSwitched(const CCameraTurn& turn)
{
    return {turn.nQuarterTurns, !turn.bMirror};
}
