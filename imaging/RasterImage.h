#pragma once

#include "ImageFileHandler.h"
#include "SaveFlags.h"

#include <memory>
#include <string>

// In-memory bitmap of 1, 8 or 24 bits per pixel. Rows are padded to a multiple of 4 bytes;
// 24-bit pixels are stored blue, green, red; 1-bit rows hold the leftmost pixel in the most
// significant bit. Row 0 is the top row once the image is in top-row-first order, which is
// the order the file handler writes.
class CRasterImage
{
public:
    CRasterImage();
    // An empty source gives an empty copy. Otherwise the copy has the source's pixels and
    // both of its resolutions equal the source's horizontal one.
    CRasterImage(const CRasterImage& source);
    CRasterImage& operator=(const CRasterImage&) = delete;
    virtual ~CRasterImage();

    // Replaces the pixels with a zero-filled block of the given size and bit count (1, 8 or
    // 24) and sets both resolutions to nDpi. Returns 1 on success, 0 on failure: a bit count
    // or size that cannot be stored leaves the image as it was; a failed allocation leaves
    // it empty.
    int Create(int nWidth, int nHeight, int nBitCount, int nDpi);

    // Reverses the order of the rows, into pTarget (recreated at this image's size) or, with
    // no target, into this image itself. Row padding is 0 afterwards and both resolutions of
    // the result equal this image's horizontal one. Returns 1 when done, 0 when this image
    // is empty (nothing changes) or the result cannot be allocated.
    int FlipVertical(CRasterImage* pTarget = nullptr);

    // Writes the image to a file through its file handler. 1 when written, and pSavedPath, when
    // given, receives the name of the file written (path, or a numbered name when a file of
    // that name exists); 0 when not, with pSavedPath empty, and GetLastSaveError says why.
    int Save(const std::string& path, SaveFlags flags, std::string* pSavedPath = nullptr) const;
    CSaveError GetLastSaveError() const;

    int GetWidth() const { return m_nWidth; }
    int GetHeight() const { return m_nHeight; }
    int GetBitCount() const { return m_nBitCount; }
    int GetStride() const { return m_nStride; }
    int GetXDpi() const { return m_nXDpi; }
    int GetYDpi() const { return m_nYDpi; }
    void SetResolution(int nXDpi, int nYDpi);

    bool Is8Bit() const { return m_nBitCount == 8; }
    bool Is24Bit() const { return m_nBitCount == 24; }
    bool IsEmpty() const { return !m_pBits || !m_ppRows; }

    // The pixel block, GetStride() x GetHeight() bytes, row 0 first; null when empty.
    unsigned char* GetBits() { return m_pBits.get(); }
    const unsigned char* GetBits() const { return m_pBits.get(); }
    // First byte of row nRow (0 <= nRow < GetHeight()) of a non-empty image.
    unsigned char* GetRow(int nRow) { return m_ppRows[nRow]; }
    const unsigned char* GetRow(int nRow) const { return m_ppRows[nRow]; }

private:
    void Free();

    std::unique_ptr<unsigned char*[]> m_ppRows;
    std::unique_ptr<unsigned char[]> m_pBits;
    int m_nWidth = 0;
    int m_nHeight = 0;
    int m_nBitCount = 0;
    int m_nStride = 0;
    int m_nXDpi = 0;
    int m_nYDpi = 0;
    std::unique_ptr<CImageFileHandler> m_pFileHandler;
};
