/*
 * Holds the page picture as tightly packed BGR rows and cuts camera frames out of it. Load fills
 * the pixels, RenderFrame scales and crops them without changing the page, and Shared hands one
 * loaded, read-only page to the whole process.
 */
#include "DocumentPage.h"

#include "AppUtility.h"

#include <QImage>
#include <QString>

#include <cstring>
#include <mutex>

namespace
{
constexpr int kBytesPerPixel = 3;
}

bool CDocumentPage::Load(const std::string& sPath)
{
    const QImage picture = QImage(QString::fromStdString(sPath)).convertToFormat(QImage::Format_BGR888);
    if (picture.isNull())
        return false;
    m_nWidth = picture.width();
    m_nHeight = picture.height();
    const size_t nRowBytes = static_cast<size_t>(m_nWidth) * kBytesPerPixel;
    m_pixels.resize(nRowBytes * m_nHeight);
    // QImage may pad its rows to a multiple of four bytes, so the copy goes row by row.
    for (int y = 0; y < m_nHeight; ++y)
        std::memcpy(m_pixels.data() + y * nRowBytes, picture.constScanLine(y), nRowBytes);
    return true;
}

std::vector<uint8_t> CDocumentPage::RenderFrame(int nWidth, int nHeight) const
{
    if (m_pixels.empty() || nWidth <= 0 || nHeight <= 0)
        return {};
    const QImage page(m_pixels.data(), m_nWidth, m_nHeight, m_nWidth * kBytesPerPixel, QImage::Format_BGR888);
    const QImage scaled = page.scaled(nWidth, nHeight, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation)
                              .convertToFormat(QImage::Format_BGR888);
    // A 1920 x 1440 page covers a 1280 x 720 frame as 1280 x 960, so nLeft is 0 and nTop is 120.
    const int nLeft = (scaled.width() - nWidth) / 2;
    const int nTop = (scaled.height() - nHeight) / 2;

    const size_t nRowBytes = static_cast<size_t>(nWidth) * kBytesPerPixel;
    std::vector<uint8_t> frame(nRowBytes * nHeight);
    for (int y = 0; y < nHeight; ++y)
        std::memcpy(frame.data() + y * nRowBytes, scaled.constScanLine(nTop + y) + nLeft * kBytesPerPixel, nRowBytes);
    return frame;
}

std::shared_ptr<const CDocumentPage> CDocumentPage::Shared()
{
    static std::mutex mutex;
    static std::shared_ptr<const CDocumentPage> pShared;

    const std::lock_guard<std::mutex> lock(mutex);
    // A failed load leaves pShared null, so the next call tries again.
    if (pShared == nullptr) {
        auto pPage = std::make_shared<CDocumentPage>();
        if (pPage->Load(CAppUtility().GetAppFolder() + "/" + kFileName))
            pShared = std::move(pPage);
    }
    return pShared;
}
