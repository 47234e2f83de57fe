#pragma once

#include <QImage>

struct Pix;

// A grey picture in the image library's own form, freed with it; and the way back to QImage.
class CLeptonicaImage
{
public:
    explicit CLeptonicaImage(Pix* pPix = nullptr); // takes it over
    explicit CLeptonicaImage(const QImage& grey);  // a copy of a Format_Grayscale8 picture
    ~CLeptonicaImage();
    CLeptonicaImage(CLeptonicaImage&& other) noexcept;
    CLeptonicaImage& operator=(CLeptonicaImage&& other) noexcept;
    CLeptonicaImage(const CLeptonicaImage&) = delete;
    CLeptonicaImage& operator=(const CLeptonicaImage&) = delete;

    bool IsNull() const { return m_pPix == nullptr; }
    Pix* Get() const { return m_pPix; }
    QImage ToGrey() const; // null when this is, or not 8 bits deep

private:
    Pix* m_pPix;
};
