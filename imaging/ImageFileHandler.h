#pragma once

#include "SaveFlags.h"

#include <string>

class CRasterImage;

// Why the last save failed: an errno value (nCode 0 after a save that worked) and its text.
struct CSaveError
{
    int nCode = 0;
    std::string strText;
};

// Writes a CRasterImage to an image file. Every CRasterImage owns one and forwards its Save to it.
class CImageFileHandler
{
public:
    virtual ~CImageFileHandler() = default;

    // Writes the image to the path with the encoder and parameters the flags choose; a file
    // of that name is never replaced. 1 when the file was written, and savedPath receives its
    // name (path, or a numbered name when a file of that name exists); 0 when not, with
    // savedPath empty, and GetLastError then says why.
    virtual int Save(const CRasterImage& image, const std::string& path, SaveFlags flags, std::string& savedPath) = 0;
    // The failure of the last Save; nCode 0 when it worked.
    virtual CSaveError GetLastError() const = 0;
};
