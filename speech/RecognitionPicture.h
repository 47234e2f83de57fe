#pragma once

#include <QImage>
#include <QRect>
#include <QTransform>

// The picture as the text engine reads it: grey, its text scaled to a height the engine reads
// best and its lines levelled; and the way back from its pixels to the picture it was made from.
class CRecognitionPicture
{
public:
    // A grey copy of picture at its own size; null when picture is.
    explicit CRecognitionPicture(const QImage& picture);

    // The same picture scaled by dScale and turned by dRadians (positive turns the content
    // clockwise on screen) about its centre; what the turn moves out of the frame is cut off,
    // what it moves in is white.
    CRecognitionPicture Transformed(double dScale, double dRadians) const;

    bool IsNull() const { return m_image.isNull(); }
    const QImage& GetImage() const { return m_image; } // Format_Grayscale8
    bool IsTransformed() const { return !m_toSource.isIdentity(); }

    // The picture it was made from, at its own size.
    QRect GetSourceRect() const { return m_source.rect(); }
    // A rectangle of this picture in the pixels of the picture it was made from.
    QRect ToSource(const QRect& rcBox) const;

private:
    CRecognitionPicture(QImage source, QImage image, const QTransform& toSource);

    QImage m_source; // the grey picture at its own size
    QImage m_image;
    QTransform m_toSource;
};
