#pragma once

#include <string>

// Loads the GStreamer plug-ins that lie in folder (files named libgst*.so) into the registry.
// Only those are opened: a scan of the whole folder would open every library in it, the
// program's web engine module too, and start the web engine in this process when the registry
// is scanned without a helper process (GST_REGISTRY_FORK=no). A plug-in that cannot be loaded
// is logged by GStreamer's own error, and the program runs without its elements.
void LoadPluginsIn(const std::string& folder);
