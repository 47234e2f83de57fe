#pragma once

#include <cstdint>
#include <vector>

class CDocumentPage;

// What the virtual stereo camera sees: the page on the desk with a magnifying glass held
// above it, drawn for two eye positions side by side (left eye in the left half). The glass
// is nearer than the page, so it lies further apart between the eyes than the page does.
// nWidth x nHeight is the whole side-by-side frame; the result is BGR rows top-down without
// padding.
std::vector<std::uint8_t> RenderStereoScene(const CDocumentPage& page, int nWidth, int nHeight);
