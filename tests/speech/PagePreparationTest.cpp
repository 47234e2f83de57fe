#include "PageLight.h"
#include "PageOutline.h"
#include "TextLines.h"

#include <gtest/gtest.h>

#include <QFont>
#include <QPainter>

#include <algorithm>

namespace
{
const QSize kFrameSize(1920, 1080);

// A few lines of small print (letters about 9 pixels high, as a 1080p camera sees a page) in
// ink on paper, turned by dDegrees about the middle; the paper lit from the left when bLitFromLeft.
QImage PrintedLines(int nPaper, int nInk, double dDegrees, bool bLitFromLeft = false)
{
    QImage picture(900, 600, QImage::Format_Grayscale8);
    picture.fill(nPaper);
    {
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::TextAntialiasing);
        painter.setPen(QColor(nInk, nInk, nInk));
        QFont font(QStringLiteral("DejaVu Serif"));
        font.setPixelSize(18);
        painter.setFont(font);
        painter.translate(450, 300);
        painter.rotate(dDegrees);
        painter.translate(-450, -300);
        for (int nLine = 0; nLine < 14; ++nLine)
            painter.drawText(60, 80 + nLine * 30, QStringLiteral("The ferry to the island leaves twice a day in the summer months."));
    }
    if (bLitFromLeft) {
        for (int y = 0; y < picture.height(); ++y) {
            uchar* pRow = picture.scanLine(y);
            for (int x = 0; x < picture.width(); ++x)
                pRow[x] = static_cast<uchar>(pRow[x] * (1.0 - 0.25 * x / picture.width()));
        }
    }
    return picture;
}

TEST(PagePreparationTest, TheOutlineOfAPageSeenFromInFrontIsItsCorners)
{
    QImage frame(kFrameSize, QImage::Format_Grayscale8);
    frame.fill(90);
    const QPolygonF page({QPointF(640, 160), QPointF(1240, 160), QPointF(1280, 940), QPointF(600, 940)});
    {
        QPainter painter(&frame);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(230, 230, 230));
        painter.drawPolygon(page);
    }
    const std::optional<CPageOutline> outline = CPageOutline::Find(frame);
    ASSERT_TRUE(outline.has_value());
    EXPECT_FALSE(outline->IsCut());
    for (int c = 0; c < 4; ++c) {
        SCOPED_TRACE(c);
        EXPECT_LT(QLineF(outline->GetCorners()[c], page[c]).length(), 8.0);
    }
    // The upright page is as wide as its edges are long on average, and the map takes the
    // corners to the page's corners (a little outside, where the cut lies).
    QSize size;
    const QTransform toPage = outline->ToPage(size);
    EXPECT_NEAR(size.width(), 640, 20);
    EXPECT_NEAR(size.height(), 780, 20);
    EXPECT_LT(QLineF(toPage.map(outline->GetCorners()[2]), QPointF(size.width(), size.height())).length(), 10.0);
}

TEST(PagePreparationTest, APageTheFrameCutsIsOnlyCroppedTo)
{
    QImage frame(kFrameSize, QImage::Format_Grayscale8);
    frame.fill(230);
    const std::optional<CPageOutline> outline = CPageOutline::Find(frame.copy());
    ASSERT_TRUE(outline.has_value());
    EXPECT_TRUE(outline->IsCut());
    QSize size;
    const QTransform toPage = outline->ToPage(size);
    EXPECT_TRUE(toPage.isAffine());
    EXPECT_GT(size.width(), 1850);
}

TEST(PagePreparationTest, ADarkFrameHasNoPage)
{
    QImage frame(kFrameSize, QImage::Format_Grayscale8);
    frame.fill(40);
    EXPECT_FALSE(CPageOutline::Find(frame).has_value());
}

TEST(PagePreparationTest, LightPrintOnDarkPaperIsInverted)
{
    EXPECT_TRUE(CPageLight::IsInverted(PrintedLines(30, 230, 0.0)));
    EXPECT_FALSE(CPageLight::IsInverted(PrintedLines(235, 25, 0.0)));
    EXPECT_FALSE(CPageLight::IsInverted(PrintedLines(196, 147, 0.0, true))) << "grey print on cream";
    EXPECT_TRUE(CPageLight::IsInverted(PrintedLines(60, 150, 0.0, true))) << "grey print on dark paper";
}

// The turn is measured from the lines of print, either way, and the letters' height with it.
TEST(PagePreparationTest, TheSkewComesFromTheLinesOfPrint)
{
    for (const double dDegrees : {-3.0, 0.0, 3.0}) {
        SCOPED_TRACE(dDegrees);
        const CTextLines lines = CTextLines::Measure(CPageLight::Normalised(PrintedLines(235, 25, dDegrees), 40));
        EXPECT_NEAR(lines.dSkewDegrees, -dDegrees, 0.3);
        EXPECT_GE(lines.nLetterHeight, 7);
        EXPECT_LE(lines.nLetterHeight, 14);
    }
}

TEST(PagePreparationTest, TheNormalisedPageHasEvenPaper)
{
    // Grey print on cream paper, lit from the left: the paper comes out nearly even, the print
    // still well below it.
    const QImage picture = PrintedLines(196, 147, 0.0, true);
    const QImage normalised = CPageLight::Normalised(picture, 40);
    ASSERT_EQ(normalised.size(), picture.size());
    const int nPaperLeft = normalised.pixelColor(30, 550).value();
    const int nPaperRight = normalised.pixelColor(870, 550).value();
    EXPECT_NEAR(nPaperLeft, nPaperRight, 15) << "lit from the left: 196 and 147 before";
    int nDarkest = 255;
    for (int x = 60; x < 840; ++x)
        nDarkest = std::min(nDarkest, normalised.pixelColor(x, 76).value());
    EXPECT_LT(nDarkest, std::min(nPaperLeft, nPaperRight) - 30);
}
}
