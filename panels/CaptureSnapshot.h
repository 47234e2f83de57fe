#pragma once

class CCaptureEngine;
class CCaptureName;

// A snapshot from a control surface: the newest frame saved as the JPEG "<name>.jpg" in the
// capture folder, with the next name of the surface's own names, then the media library
// listed again and the shutter sound started. A snapshot that was not written plays no
// sound and leaves the list alone; the user is told the folder and the reason. True when
// the file was written; false also without settings.
bool CaptureSnapshot(CCaptureEngine& engine, CCaptureName& captureName);
