#include "ReadingGuide.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

QImage Paint(const CReadingGuide& guide)
{
    QImage picture(200, 100, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    PaintReadingGuide(painter, picture.rect(), guide);
    return picture;
}

} // namespace

// The line crosses the whole picture at its position, in the pair's print with edges of its
// paper; the strip leaves its band as it was and dims the rest; nothing is drawn when both
// are off.
TEST(ReadingGuide, TheLineCrossesThePictureAndTheStripDimsAroundItsBand)
{
    CReadingGuide guide;
    EXPECT_EQ(Paint(guide), Paint(CReadingGuide{}));
    QImage blank(200, 100, QImage::Format_RGB32);
    blank.fill(Qt::white);
    EXPECT_EQ(Paint(guide), blank) << "off, nothing shows";

    guide.bLine = true;
    guide.colour = 0xFFFFFF00u;
    guide.edge = 0xFF000000u;
    guide.dPosition = 0.3;
    const QImage line = Paint(guide);
    for (const int x : {0, 100, 199})
    {
        for (const int y : {29, 30, 31})
            EXPECT_EQ(line.pixel(x, y), 0xFFFFFF00u) << "three pixels thick about row 30: " << x << "," << y;
        for (const int y : {28, 32})
            EXPECT_EQ(line.pixel(x, y), 0xFF000000u) << "edges of the paper's colour: " << x << "," << y;
        EXPECT_EQ(line.pixel(x, 26), 0xFFFFFFFFu);
        EXPECT_EQ(line.pixel(x, 50), 0xFFFFFFFFu);
    }

    guide.bLine = false;
    guide.bStrip = true;
    guide.dPosition = 0.5;
    guide.dStripHeight = 0.2;
    const QImage strip = Paint(guide);
    EXPECT_EQ(strip.pixel(100, 50), 0xFFFFFFFFu);
    EXPECT_EQ(strip.pixel(100, 41), 0xFFFFFFFFu);
    EXPECT_LT(qRed(strip.pixel(100, 38)), 80) << "above the band";
    EXPECT_LT(qRed(strip.pixel(100, 61)), 80) << "below the band";
}

TEST(ReadingGuide, MovesAndResizesWithinThePicture)
{
    const CReadingGuide guide;
    EXPECT_DOUBLE_EQ(guide.MovedBy(0.05).dPosition, 0.55);
    EXPECT_DOUBLE_EQ(guide.MovedBy(-2.0).dPosition, 0.0);
    EXPECT_DOUBLE_EQ(guide.MovedBy(2.0).dPosition, 1.0);
    EXPECT_DOUBLE_EQ(guide.StripResizedBy(5.0).dStripHeight, CReadingGuide::kLargestStrip);
    EXPECT_DOUBLE_EQ(guide.StripResizedBy(-5.0).dStripHeight, CReadingGuide::kSmallestStrip);
    // A line at either end stays whole on the picture.
    CReadingGuide atEnd;
    atEnd.bLine = true;
    atEnd.dPosition = 1.0;
    EXPECT_EQ(Paint(atEnd).pixel(10, 98), 0xFF000000u);
}
