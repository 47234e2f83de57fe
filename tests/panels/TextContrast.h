#pragma once

#include <QImage>
#include <QRect>
#include <QString>

#include <vector>

class QWidget;

// Contrast of the print in a window, measured from the pixels of its picture as a reader
// sees them (WCAG 2 contrast ratio of text against its background).

// Relative luminance of an sRGB colour and the contrast ratio of two colours (1 to 21).
double RelativeLuminance(QRgb colour);
double ContrastRatio(QRgb first, QRgb second);

struct CTextContrast
{
    QRgb text = 0;
    QRgb background = 0;
    double dRatio = 1.0;
};

// The contrast of the print inside rect of image. The background is the area's median
// luminance; the print is the darker or lighter side, whichever stands out more, taken at its
// k-th most extreme pixel (k = max(4, area / 400)): the cores of the strokes, not single
// pixels of anti-aliasing or noise.
CTextContrast MeasureTextContrast(const QImage& image, const QRect& rect);

// A text (or a button's glyph) shown in a window: what it says, where its print lies in the
// window's coordinates, and its size in points.
struct CShownText
{
    QString strText;
    QRect rect;
    double dPointSize = 0.0;
};

// Every text the window shows in its own widgets: labels, buttons (a skinned button's glyph
// too, where it has room to be seen), text boxes, combo boxes, the items of lists, trees and
// headers in view, tab titles and menu items. Widgets of other windows are left out.
std::vector<CShownText> ShownTexts(QWidget& window);

// The picture the desktop's compositor shows: image (with its own alpha) at the window's
// opacity laid over a plain colour.
QImage CompositeOver(const QImage& image, double dOpacity, QColor under);
