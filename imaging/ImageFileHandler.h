#pragma once

#include "SaveFlags.h"

#include <string>

class CDibImage;

// Writes a CDibImage to an image file. Every CDibImage owns one and forwards its Save to it.
class CImageFileHandler
{
public:
    virtual ~CImageFileHandler() = default;

    // Writes the image to the path with the encoder and parameters the flags choose.
    // Always returns 1: whether a file was written is not reported.
    virtual int Save(const CDibImage& image, const std::string& path, SaveFlags flags) = 0;
};
