#pragma once

#include "SaveFlags.h"

#include <string>

class CDibImage;

// Writes a CDibImage to an image file. Every CDibImage owns one and forwards its Save to it.
class CImageFileHandler
{
public:
    virtual ~CImageFileHandler() = default;

    // Writes the image to the path with the encoder and parameters the flags choose; a file
    // of that name is never replaced. Always returns 1; savedPath receives the name of the
    // file written, empty when none was.
    virtual int Save(const CDibImage& image, const std::string& path, SaveFlags flags, std::string& savedPath) = 0;
};
