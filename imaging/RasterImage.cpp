#include "RasterImage.h"

#include "CodecFileHandler.h"

#include <cstdint>
#include <cstring>
#include <limits>
#include <new>
#include <utility>

namespace {

// Bytes per row for a supported bit count, 0 for any other bit count or a width whose
// row would not fit the stride's type.
std::int64_t StrideFor(std::int64_t nWidth, int nBitCount)
{
    std::int64_t nStride = 0;
    switch (nBitCount)
    {
    case 1: nStride = (nWidth + 31) / 32 * 4; break;
    case 8: nStride = (nWidth + 3) / 4 * 4; break;
    case 24: nStride = (3 * nWidth + 3) / 4 * 4; break;
    default: return 0;
    }
    return nStride <= std::numeric_limits<int>::max() ? nStride : 0;
}

} // namespace

CRasterImage::CRasterImage()
    : m_pFileHandler(std::make_unique<CCodecFileHandler>())
{
}

CRasterImage::CRasterImage(const CRasterImage& source)
    : m_pFileHandler(std::make_unique<CCodecFileHandler>())
{
    if (source.IsEmpty())
        return;
    if (!Create(source.m_nWidth, source.m_nHeight, source.m_nBitCount, source.m_nXDpi))
        return;
    std::memcpy(m_pBits.get(), source.m_pBits.get(),
                static_cast<std::size_t>(m_nStride) * static_cast<std::size_t>(m_nHeight));
}

CRasterImage::~CRasterImage() = default;

int CRasterImage::Create(int nWidth, int nHeight, int nBitCount, int nDpi)
{
    // Refuse what cannot be stored before touching the current pixels.
    if (nWidth <= 0 || nHeight <= 0)
        return 0;
    const std::int64_t nStride = StrideFor(nWidth, nBitCount);
    if (nStride == 0)
        return 0;

    Free();
    const std::size_t nBytes = static_cast<std::size_t>(nStride) * static_cast<std::size_t>(nHeight);
    m_pBits.reset(new (std::nothrow) unsigned char[nBytes]()); // zero-filled
    m_ppRows.reset(new (std::nothrow) unsigned char*[static_cast<std::size_t>(nHeight)]);
    if (!m_pBits || !m_ppRows)
    {
        Free();
        return 0;
    }

    m_nWidth = nWidth;
    m_nHeight = nHeight;
    m_nBitCount = nBitCount;
    m_nStride = static_cast<int>(nStride);
    for (int nRow = 0; nRow < nHeight; ++nRow)
        m_ppRows[nRow] = m_pBits.get() + static_cast<std::size_t>(m_nStride) * static_cast<std::size_t>(nRow);
    m_nXDpi = nDpi;
    m_nYDpi = nDpi;
    return 1;
}

int CRasterImage::FlipVertical(CRasterImage* pTarget)
{
    if (IsEmpty())
        return 0;
    if (pTarget == nullptr || pTarget == this)
    {
        // Flip through a copy, so that the rows can be written into this image's own,
        // freshly zeroed block.
        CRasterImage copy(*this);
        return copy.FlipVertical(this);
    }

    if (!pTarget->Create(m_nWidth, m_nHeight, m_nBitCount, m_nXDpi))
        return 0;
    // Only the pixels are copied: the target's padding stays 0. For 1 bit the whole bytes
    // are copied and the last partial byte is masked to the image's pixels.
    const int nPixelBytes = m_nBitCount == 1 ? m_nWidth / 8 : m_nWidth * (m_nBitCount / 8);
    const int nTailBits = m_nBitCount == 1 ? m_nWidth % 8 : 0;
    const unsigned char tailMask = static_cast<unsigned char>(0xFF00u >> nTailBits);
    for (int nRow = 0; nRow < m_nHeight; ++nRow)
    {
        const unsigned char* pSource = m_ppRows[m_nHeight - 1 - nRow];
        unsigned char* pDest = pTarget->m_ppRows[nRow];
        std::memcpy(pDest, pSource, static_cast<std::size_t>(nPixelBytes));
        if (nTailBits != 0)
            pDest[nPixelBytes] = pSource[nPixelBytes] & tailMask;
    }
    return 1;
}

int CRasterImage::Save(const std::string& path, SaveFlags flags, std::string* pSavedPath) const
{
    std::string savedPath;
    const int nResult = m_pFileHandler->Save(*this, path, flags, savedPath);
    if (pSavedPath)
        *pSavedPath = std::move(savedPath);
    return nResult;
}

CSaveError CRasterImage::GetLastSaveError() const
{
    return m_pFileHandler->GetLastError();
}

void CRasterImage::SetResolution(int nXDpi, int nYDpi)
{
    m_nXDpi = nXDpi;
    m_nYDpi = nYDpi;
}

void CRasterImage::Free()
{
    m_ppRows.reset();
    m_pBits.reset();
    m_nWidth = 0;
    m_nHeight = 0;
    m_nBitCount = 0;
    m_nStride = 0;
}
