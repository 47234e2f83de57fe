#include "SpokenWordMark.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

// A word's place on the frame lands where the picture shows it, whatever the zoom and the
// pan: the mark must sit on the word the voice says.
TEST(SpokenWordMark, AWordLandsWhereTheViewShowsIt)
{
    const QRectF area(0, 0, 800, 400);
    const QRectF word(0.5, 0.5, 0.1, 0.05);   // right of and below the middle
    struct Case
    {
        CZoomView view;
        QRectF expected;
        bool bInView;
    };
    const Case cases[] = {
        {{1.0, 0.5, 0.5}, {400, 200, 80, 20}, true},
        {{2.0, 0.5, 0.5}, {400, 200, 160, 40}, true},
        // Panned to the top left quarter: the word lies past its bottom right corner.
        {{2.0, 0.25, 0.25}, {800, 400, 160, 40}, false},
        // Reduced to half about the middle; a centre asked for at zoom 1 or below is ignored.
        {{0.5, 0.1, 0.9}, {400, 200, 40, 10}, true},
        // A centre too near the edge is taken as far in as the view allows (0.75 at zoom 2).
        {{2.0, 0.95, 0.95}, {0, 0, 160, 40}, true},
    };
    for (const Case& c : cases)
    {
        const QRectF mapped = MapFrameShare(word, c.view, area);
        EXPECT_NEAR(mapped.x(), c.expected.x(), 1e-9) << c.view.dFactor << " " << c.view.dCentreX;
        EXPECT_NEAR(mapped.y(), c.expected.y(), 1e-9) << c.view.dFactor << " " << c.view.dCentreY;
        EXPECT_NEAR(mapped.width(), c.expected.width(), 1e-9);
        EXPECT_NEAR(mapped.height(), c.expected.height(), 1e-9);
        EXPECT_EQ(IsInView(word, c.view), c.bInView) << c.view.dFactor << " " << c.view.dCentreX;
    }
}

// The frame goes round the word, a little off it, in the pair's print edged by its paper;
// the word's own pixels stay as they were, and without a word nothing is drawn.
TEST(SpokenWordMark, TheFrameSurroundsTheWordAndLeavesItsLetters)
{
    QImage picture(400, 200, QImage::Format_RGB32);
    picture.fill(Qt::white);
    const QImage blank = picture;
    CSpokenWordMark mark{QRectF(0.25, 0.25, 0.5, 0.5), 0xFF0000FFu, 0xFFFFFF00u};
    {
        QPainter painter(&picture);
        PaintSpokenWord(painter, picture.rect(), CZoomView{}, CSpokenWordMark{});
    }
    EXPECT_EQ(picture, blank) << "no word, no mark";
    {
        QPainter painter(&picture);
        PaintSpokenWord(painter, picture.rect(), CZoomView{}, mark);
    }
    // The word spans 100..300 × 50..150; the frame (3 pixels) stands 6 pixels off it.
    EXPECT_EQ(picture.pixel(200, 44), 0xFF0000FFu) << "top side, in the print colour";
    EXPECT_EQ(picture.pixel(94, 100), 0xFF0000FFu) << "left side";
    EXPECT_EQ(picture.pixel(200, 156), 0xFF0000FFu) << "bottom side";
    EXPECT_EQ(picture.pixel(200, 42), 0xFFFFFF00u) << "edged in the paper colour outside";
    EXPECT_EQ(picture.pixel(200, 46), 0xFFFFFF00u) << "and inside";
    for (const QPoint inside : {QPoint(100, 50), QPoint(200, 100), QPoint(299, 149)})
        EXPECT_EQ(picture.pixel(inside), 0xFFFFFFFFu) << "the word itself is untouched";
}
