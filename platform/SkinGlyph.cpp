/*
 * Draws an SVG as a square pixmap in one colour and keeps the results by size, colour and pixel
 * ratio. Pixmap answers from the cache when it can; otherwise it renders the file, recolours the
 * shapes and stores the picture.
 */
#include "SkinGlyph.h"

#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cmath>

namespace {

// Sizes change with the window; a few dozen pictures cover every state of a session.
constexpr size_t kCacheLimit = 64;

} // namespace

CSkinGlyph::CSkinGlyph(const QString& strPath)
    : m_strPath(strPath)
    , m_pRenderer(std::make_unique<QSvgRenderer>(strPath))
{
}

// Defined here because destroying the unique_ptr needs the complete QSvgRenderer, which the header
// only declares.
CSkinGlyph::~CSkinGlyph() = default;

bool CSkinGlyph::IsValid() const
{
    return m_pRenderer->isValid();
}

QPixmap CSkinGlyph::Pixmap(int nSide, const QColor& colour, qreal dDevicePixelRatio) const
{
    if (nSide <= 0 || !IsValid())
        return {};
    // The ratio is kept in whole hundredths, 1.25 as 125, so the key compares integers instead of
    // floating-point values.
    const auto key = std::make_tuple(nSide, colour.rgba(), static_cast<int>(std::lround(dDevicePixelRatio * 100)));
    if (const auto found = m_cache.find(key); found != m_cache.end())
        return found->second;

    // Rounded up to whole device pixels: side 45 at ratio 1.5 is 67.5 and becomes 68.
    const int nPixels = static_cast<int>(std::ceil(nSide * dDevicePixelRatio));
    QImage image(nPixels, nPixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    m_pRenderer->render(&painter);
    // Keep the shapes' coverage, take the colour asked for.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(image.rect(), colour);
    painter.end();

    QPixmap pixmap = QPixmap::fromImage(image);
    pixmap.setDevicePixelRatio(dDevicePixelRatio);
    // A full cache is emptied as a whole. Pixmaps already handed out stay good, as QPixmap shares
    // its data.
    if (m_cache.size() >= kCacheLimit)
        m_cache.clear();
    m_cache.emplace(key, pixmap);
    return pixmap;
}
