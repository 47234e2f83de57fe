#pragma once

#include <string_view>

// True when the path ends, in any case, in bmp, gif, jpg, png, tif, avi, wmv, asf, jpeg or
// tiff. Only the last characters count: no dot is needed before them.
bool IsMediaFileName(std::string_view path);

// True when the path ends, in any case, in ".avi", ".wmv" or ".asf". Videos are never
// opened: the library shows one picture for all of them.
bool IsVideoFileName(std::string_view path);
