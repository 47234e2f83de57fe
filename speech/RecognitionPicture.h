#pragma once

#include <QImage>
#include <QRect>
#include <QSize>
#include <QTransform>

// The picture as the text engine reads it: grey, the page cut out of the frame and made
// upright, its text scaled to a height the engine reads best and its lines levelled; and the
// way back from its pixels to the picture it was made from.
class CRecognitionPicture
{
public:
    // A grey copy of picture at its own size; null when picture is.
    explicit CRecognitionPicture(const QImage& picture);

    // The source picture mapped by toImage (from the source's pixels) into an image of size;
    // what the map leaves uncovered is white.
    CRecognitionPicture Mapped(const QTransform& toImage, QSize size) const;
    // This picture scaled by dScale and turned by dDegrees (positive turns the content clockwise
    // on screen) about its centre, made afresh from the source; what the turn moves out of the
    // frame is cut off.
    CRecognitionPicture Transformed(double dScale, double dDegrees) const;
    // The same pixels with other content (the print made lighter or darker), e.g. normalised.
    CRecognitionPicture WithImage(QImage image) const;
    // Light print on dark paper made dark on light, in the source too.
    CRecognitionPicture Inverted() const;

    bool IsNull() const { return m_image.isNull(); }
    const QImage& GetImage() const { return m_image; } // Format_Grayscale8
    bool IsTransformed() const { return !m_toImage.isIdentity(); }

    // The picture it was made from, at its own size.
    QRect GetSourceRect() const { return m_source.rect(); }
    // A rectangle of this picture in the pixels of the picture it was made from.
    QRect ToSource(const QRect& rcBox) const;

private:
    CRecognitionPicture(QImage source, QImage image, const QTransform& toImage);

    QImage m_source; // the grey picture at its own size
    QImage m_image;
    QTransform m_toImage; // from the source's pixels to the image's
};
