#pragma once

#include "ImageEncoder.h"

#include <string_view>

// Looks up the installed encoder whose MIME type equals mimeType exactly (case matters).
// Returns its index in the encoder list and copies it to encoder; -1 when none matches.
int GetEncoderClsid(std::string_view mimeType, ImageCodecInfo& encoder);
