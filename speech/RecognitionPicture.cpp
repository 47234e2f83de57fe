#include "RecognitionPicture.h"

#include <QPainter>


CRecognitionPicture::CRecognitionPicture(const QImage& picture)
    : m_source(picture.convertToFormat(QImage::Format_Grayscale8))
    , m_image(m_source)
{
}

CRecognitionPicture::CRecognitionPicture(QImage source, QImage image, const QTransform& toSource)
    : m_source(std::move(source))
    , m_image(std::move(image))
    , m_toSource(toSource)
{
}

CRecognitionPicture CRecognitionPicture::Transformed(double dScale, double dRadians) const
{
    if (IsNull())
        return *this;
    const QSize size(qMax(1, qRound(m_source.width() * dScale)), qMax(1, qRound(m_source.height() * dScale)));
    QTransform toImage;
    toImage.translate(size.width() / 2.0, size.height() / 2.0);
    toImage.rotateRadians(dRadians);
    toImage.scale(dScale, dScale);
    toImage.translate(-m_source.width() / 2.0, -m_source.height() / 2.0);

    QImage image(size, QImage::Format_Grayscale8);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.setTransform(toImage);
        painter.drawImage(0, 0, m_source);
    }
    return CRecognitionPicture(m_source, std::move(image), toImage.inverted());
}

QRect CRecognitionPicture::ToSource(const QRect& rcBox) const
{
    if (!IsTransformed())
        return rcBox;
    return m_toSource.mapRect(QRectF(rcBox)).toAlignedRect().intersected(m_source.rect());
}
