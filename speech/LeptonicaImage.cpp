/*
 * Copies 8-bit grey pictures between QImage and Leptonica's Pix, and owns the Pix it holds. Each
 * Pix has one owner: moving hands it over and leaves null behind, which the destructor accepts. A
 * null Pix stands for a null picture or a failed pixCreate, and ToGrey turns it into a null
 * QImage.
 */
#include "LeptonicaImage.h"

#include <leptonica/allheaders.h>

#include <utility>

CLeptonicaImage::CLeptonicaImage(Pix* pPix)
    : m_pPix(pPix)
{
}

CLeptonicaImage::CLeptonicaImage(const QImage& grey)
    : m_pPix(grey.isNull() ? nullptr : pixCreate(grey.width(), grey.height(), 8))
{
    if (!m_pPix)
        return;
    l_uint32* pData = pixGetData(m_pPix);
    const int nWordsPerLine = pixGetWpl(m_pPix);
    for (int y = 0; y < grey.height(); ++y) {
        const uchar* pRow = grey.constScanLine(y);
        // Rows are padded to whole 32-bit words, so a row 5 pixels wide takes 2 words;
        // SET_DATA_BYTE finds the pixel's byte within its word on either byte order.
        l_uint32* pLine = pData + static_cast<size_t>(y) * nWordsPerLine;
        for (int x = 0; x < grey.width(); ++x)
            SET_DATA_BYTE(pLine, x, pRow[x]);
    }
}

CLeptonicaImage::~CLeptonicaImage()
{
    pixDestroy(&m_pPix);
}

CLeptonicaImage::CLeptonicaImage(CLeptonicaImage&& other) noexcept
    : m_pPix(std::exchange(other.m_pPix, nullptr))
{
}

CLeptonicaImage& CLeptonicaImage::operator=(CLeptonicaImage&& other) noexcept
{
    if (this != &other) {
        pixDestroy(&m_pPix);
        m_pPix = std::exchange(other.m_pPix, nullptr);
    }
    return *this;
}

QImage CLeptonicaImage::ToGrey() const
{
    if (!m_pPix || pixGetDepth(m_pPix) != 8)
        return {};
    QImage grey(pixGetWidth(m_pPix), pixGetHeight(m_pPix), QImage::Format_Grayscale8);
    const l_uint32* pData = pixGetData(m_pPix);
    const int nWordsPerLine = pixGetWpl(m_pPix);
    for (int y = 0; y < grey.height(); ++y) {
        uchar* pRow = grey.scanLine(y);
        const l_uint32* pLine = pData + static_cast<size_t>(y) * nWordsPerLine;
        for (int x = 0; x < grey.width(); ++x)
            pRow[x] = static_cast<uchar>(GET_DATA_BYTE(pLine, x));
    }
    return grey;
}
