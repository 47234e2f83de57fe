#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// The printed page that the virtual document camera looks at: a picture drawn at build time
// and installed beside the program.
class CDocumentPage
{
public:
    static constexpr const char* kFileName = "document-page.png";

    // Loads the page picture; false when the file is missing or unreadable.
    bool Load(const std::string& sPath);

    // The page filling a frame of nWidth x nHeight (scaled to cover it, centred, the overhang
    // cut off) as BGR rows top-down without padding; empty when no page is loaded.
    std::vector<uint8_t> RenderFrame(int nWidth, int nHeight) const;

    // The page beside the program, loaded once per process; null while it cannot be read.
    static std::shared_ptr<const CDocumentPage> Shared();

private:
    int m_nWidth = 0;
    int m_nHeight = 0;
    std::vector<uint8_t> m_pixels; // BGR, rows without padding
};
