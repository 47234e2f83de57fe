/*
 * Pairs a grey source with an image derived from it and the transform between them, so that boxes
 * found in the image can be led back. Mapped and Transformed draw from the source again, which
 * keeps repeated steps from adding blur but drops pixels set by WithImage, so that comes last.
 */
#include "RecognitionPicture.h"

#include <QPainter>

CRecognitionPicture::CRecognitionPicture(const QImage& picture)
    : m_source(picture.convertToFormat(QImage::Format_Grayscale8))
    , m_image(m_source)
{
}

CRecognitionPicture::CRecognitionPicture(QImage source, QImage image, const QTransform& toImage)
    : m_source(std::move(source))
    , m_image(std::move(image))
    , m_toImage(toImage)
{
}

CRecognitionPicture CRecognitionPicture::Mapped(const QTransform& toImage, QSize size) const
{
    if (IsNull() || size.isEmpty())
        return *this;
    QImage image(size, QImage::Format_Grayscale8);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.setTransform(toImage);
        painter.drawImage(0, 0, m_source);
    }
    return CRecognitionPicture(m_source, std::move(image), toImage);
}

CRecognitionPicture CRecognitionPicture::Transformed(double dScale, double dDegrees) const
{
    if (IsNull())
        return *this;
    // At least one pixel each way, as Mapped ignores an empty size.
    const QSize size(qMax(1, qRound(m_image.width() * dScale)), qMax(1, qRound(m_image.height() * dScale)));
    QTransform turn;
    // The calls apply to a point in reverse: old centre to origin, scale, turn, then to the new
    // centre.
    turn.translate(size.width() / 2.0, size.height() / 2.0);
    turn.rotate(dDegrees);
    turn.scale(dScale, dScale);
    turn.translate(-m_image.width() / 2.0, -m_image.height() / 2.0);
    return Mapped(m_toImage * turn, size);
}

CRecognitionPicture CRecognitionPicture::WithImage(QImage image) const
{
    return CRecognitionPicture(m_source, std::move(image), m_toImage);
}

CRecognitionPicture CRecognitionPicture::Inverted() const
{
    QImage source = m_source;
    source.invertPixels();
    QImage image = m_image;
    image.invertPixels();
    return CRecognitionPicture(std::move(source), std::move(image), m_toImage);
}

QRect CRecognitionPicture::ToSource(const QRect& rcBox) const
{
    if (!IsTransformed())
        return rcBox;
    // Rounds outwards: at scale 2, pixels 3 to 7 become 1.5 to 3.5, then 1 to 4.
    return m_toImage.inverted().mapRect(QRectF(rcBox)).toAlignedRect().intersected(m_source.rect());
}
