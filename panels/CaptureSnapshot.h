#pragma once

class CCaptureEngine;
class CCaptureName;

// A snapshot from a control surface: the newest frame taken now and saved on a worker thread
// as the JPEG "<name>.jpg" in the capture folder, with the next name of the surface's own
// names. Returns at once. Once the file is written, it is added to the media library and the
// shutter sound starts; a snapshot that was not written plays no sound and leaves the list
// alone, and the user is told the folder and the reason. Nothing happens without settings.
void CaptureSnapshot(CCaptureEngine& engine, CCaptureName& captureName);
