#pragma once

#include <string>
#include <vector>

// Names (no folder) of the files in folder that the library shows, in the order the file
// system gives them; directories are left out. Empty when the folder cannot be read.
std::vector<std::string> ScanCaptureFolder(const std::string& folder);
