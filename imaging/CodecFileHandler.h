#pragma once

#include "ImageFileHandler.h"

// Writes images through the codec libraries of the installed encoders (JPEG, TIFF, GIF and
// the bitmap format). The encoder comes from the path's last three characters ("jpg", "tif",
// "bmp", "gif", in any case); kind 2 forces JPEG for 8- and 24-bit images whatever the
// extension. The file appears complete or not at all: a failed save leaves the target as it
// was and no temporary file behind, and GetLastError tells why. An existing file is never
// replaced: the new one gets the first free numbered name (CStagedFile).
class CCodecFileHandler : public CImageFileHandler
{
public:
    int Save(const CRasterImage& image, const std::string& path, SaveFlags flags, std::string& savedPath) override;
    CSaveError GetLastError() const override { return m_lastError; }

private:
    int Fail(int nCode);

    CSaveError m_lastError;
};
