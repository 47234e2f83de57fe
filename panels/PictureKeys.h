#pragma once

class CCaptureEngine;
class QKeyEvent;

// The picture's keys that have no button, in 2D and in full screen: the arrows and Home move a
// magnified view (PanByKey; bArrowsAlone as there), P steps through the colour pairs, L and B
// switch the reading line and the reading strip on and off, Ctrl+Up and Ctrl+Down move them,
// [ and ] make the strip lower and higher, O turns the picture a quarter clockwise, M mirrors
// it, K opens the camera's settings. Each change is told. True when key was one of them.
bool HandlePictureKey(CCaptureEngine& engine, const QKeyEvent& key, bool bArrowsAlone);
