#pragma once

class CCaptureEngine;
class CCaptureName;

// A snapshot from a control surface: the newest frame saved as the JPEG "<name>.jpg" in the
// capture folder, with the next name of the surface's own names, then the media library
// listed again and the shutter sound played to its end. A failed save still lists and
// sounds. Does nothing without settings.
void CaptureSnapshot(CCaptureEngine& engine, CCaptureName& captureName);
