#pragma once

class CCaptureEngine;
class QKeyEvent;

// The keys that move the magnified view over the picture: Shift with an arrow from anywhere
// it is offered, the arrows alone where bArrowsAlone (the focus is on the picture or a panel,
// not on a list whose own keys they are), Home back to the middle; each arrow moves the view
// by a tenth of itself. True when the key was one of them: a view that could not move says
// why (at zoom 1, or at the picture's edge), so that the key is never silently lost.
bool PanByKey(CCaptureEngine& engine, const QKeyEvent& key, bool bArrowsAlone);
