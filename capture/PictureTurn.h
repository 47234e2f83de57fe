#pragma once

#include "UserSettings.h"

// The turn stage's "video-direction" that shows a camera's picture as turn says: turned
// clockwise first, then mirrored left to right.
int TurnDirection(const CCameraTurn& turn);
// True when the turned picture is as wide as the camera's is high.
bool TurnSwapsSides(const CCameraTurn& turn);
// A quarter turn further clockwise; after three quarters, upright again.
CCameraTurn QuarterTurnedOn(const CCameraTurn& turn);
CCameraTurn MirrorSwitched(const CCameraTurn& turn);
