/*
 * Makes synthetic camera frames of printed pages, each paired with the words that were printed, so
 * that the text in a frame is known exactly. Make picks a pose and a look for the scene, prints
 * text through CPrintedPage at a higher resolution, and hands the ink cover to Photograph, which
 * lays the page on a desk, lights it, blurs it, adds noise and passes it through JPEG. One random
 * engine, seeded from the generator's seed and the scene, runs through all of these steps, so the
 * order of the draws is part of the result. Page coordinates are in frame pixels throughout; only
 * the print's image and its cover are larger.
 */
#include "CameraSceneGenerator.h"

#include <QBuffer>
#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPolygonF>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>
#include <vector>

namespace
{
// Photograph divides both axes by the width when it works out the light, and the page sizes in
// Make are chosen to fit inside this frame even when shifted and turned.
constexpr int kFrameWidth = 1920;
constexpr int kFrameHeight = 1080;
// The camera sees the page at about this many dots an inch, at the page's middle.
constexpr double kDotsPerInch = 130.0;
// The page is printed at this many times the frame's resolution, so that the camera's view of
// it averages over the strokes as a lens does.
constexpr int kSupersample = 2;
constexpr int kJpegQuality = 85;

// A point is 1/72 inch, so 9 points become 9 / 72 * 130 = 16.25 frame pixels, which FontOf then
// rounds to 16.
double PixelsForPoints(double dPoints)
{
    return dPoints / 72.0 * kDotsPerInch;
}

// Our own texts: plain notices of a small town, a sentence each.
const char* const kSentences[] = {
    "The morning train to the coast leaves from the second platform at twenty past seven.",
    "Passengers who travel with bicycles are asked to use the front carriage.",
    "Our town library will open on Sundays from the first week of March.",
    "Volunteers have repaired the old clock above the market hall after many silent years.",
    "Gardeners should water young trees deeply once a week rather than a little every day.",
    "The weather service expects light rain in the north and bright spells along the river.",
    "A new footbridge links the school to the park, so children no longer cross the busy road.",
    "Please return borrowed tools to the shed behind the community centre before dark.",
    "The bakery on Mill Street sells fresh bread until noon and closes early on Wednesdays.",
    "Swimming lessons for adults begin in April and last for ten evenings.",
    "Residents may bring old paint, batteries and lamps to the collection point on Saturday.",
    "The choir is looking for singers with a low voice and a little patience.",
    "Farmers report that the apple harvest was larger than last year despite the dry summer.",
    "Visitors to the museum can now borrow a large print guide at the front desk.",
    "The council will publish the plans for the harbour wall in the autumn newsletter.",
    "Local cyclists raised enough money to light the path along the canal.",
    "Anyone who finds a lost dog near the quarry is asked to call the shelter.",
    "Our readers sent hundreds of letters about the new timetable for the evening buses.",
    "The repair cafe meets every second Thursday and mends lamps, radios and kettles.",
    "Winter coats and warm blankets are still needed at the station shelter.",
    "A small team of students measured the depth of the lake from a rowing boat.",
    "The market will move to the square by the church while the road is resurfaced.",
    "Hikers should carry water, a map and a charged phone when they walk on the hills.",
    "The orchestra plays its spring concert in the town hall on the last Friday of May.",
};

// Chosen by a draw modulo the number of entries, so adding or removing one changes which headline
// a given seed gets.
const char* const kHeadlines[] = {
    "Harbour Town Plans a Quieter Summer",
    "New Hours for the Reading Room",
    "Volunteers Bring the Old Mill Back to Life",
    "Notes from the Council Meeting",
};

// One row of the label's table: the name is set at the left margin and the value against the right
// one.
struct CNutrient
{
    const char* pszName;
    const char* pszValue;
};
const CNutrient kNutrients[] = {
    {"Energy", "1820 kJ"},  {"Fat", "16.4 g"},   {"of which saturates", "2.1 g"}, {"Carbohydrate", "58.3 g"},
    {"of which sugars", "21.7 g"}, {"Fibre", "7.9 g"}, {"Protein", "9.6 g"}, {"Salt", "0.35 g"},
};

// Empty parts are dropped, so a doubled space does not put an empty word into the page's list of
// words.
QStringList SplitWords(const QString& strText)
{
    return strText.split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

// Paragraphs of two to four sentences, the sentences in an order drawn from rng.
QList<QStringList> Paragraphs(std::mt19937& rng, int nParagraphs)
{
    // A shuffled list of indices rather than a draw for each sentence: no sentence can appear
    // twice on a page. There are 24 sentences, so eight paragraphs of up to four may ask for more
    // than there are; both loops then stop, and the last paragraph may be short or the list may
    // hold fewer paragraphs than asked for.
    std::vector<int> order(std::size(kSentences));
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = static_cast<int>(i);
    std::shuffle(order.begin(), order.end(), rng);
    QList<QStringList> paragraphs;
    size_t nNext = 0;
    for (int p = 0; p < nParagraphs && nNext < order.size(); ++p) {
        const int nSentences = std::uniform_int_distribution<int>(2, 4)(rng);
        QStringList words;
        for (int s = 0; s < nSentences && nNext < order.size(); ++s)
            words += SplitWords(QString::fromLatin1(kSentences[order[nNext++]]));
        paragraphs.append(words);
    }
    return paragraphs;
}

// The size is set in pixels, not points, so that the resolution Qt assumes for the screen has no
// influence. These are frame pixels; the painter's scale in CPrintedPage enlarges them for the
// print. At least one pixel is kept, since Qt does not accept a pixel size of zero.
QFont FontOf(const char* pszFamily, double dPoints, bool bBold = false)
{
    QFont font(QString::fromLatin1(pszFamily));
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(PixelsForPoints(dPoints)))));
    font.setBold(bBold);
    return font;
}

// The page as printed: black print on white, kSupersample times the frame's pixels, and the
// words in the order they were set.
class CPrintedPage
{
public:
    // The image is kSupersample times the page's size, 1520 by 1800 for a page of 760 by 900, and
    // the painter is scaled by the same factor, so callers place everything in frame pixels. The
    // painter stays active on the image until Finish ends it.
    explicit CPrintedPage(QSizeF size)
        : m_size(size)
        , m_image((size * kSupersample).toSize(), QImage::Format_RGB32)
    {
        m_image.fill(Qt::white);
        m_painter.begin(&m_image);
        m_painter.setRenderHint(QPainter::Antialiasing);
        m_painter.setRenderHint(QPainter::TextAntialiasing);
        m_painter.scale(kSupersample, kSupersample);
        m_painter.setPen(Qt::black);
    }

    QSizeF GetSize() const { return m_size; }

    // One line of words from the left of at (its top), e.g. a heading; returns the line's bottom.
    double SetLine(const QStringList& words, const QFont& font, QPointF at, double dWidth = -1.0)
    {
        // Words are drawn one by one, so that what goes into m_words is what was drawn. The line
        // is neither wrapped nor clipped here; the caller has to leave room for it.
        const QFontMetricsF metrics(font);
        double dX = at.x();
        // With a positive dWidth the line ends at at.x() + dWidth: text 45 wide in a box of 225
        // that starts at 325 begins at 325 + 225 - 45 = 505. The default of -1 leaves it at the
        // left.
        if (dWidth > 0)
            dX += dWidth - metrics.horizontalAdvance(words.join(QLatin1Char(' '))); // right-aligned
        m_painter.setFont(font);
        for (const QString& strWord : words) {
            m_painter.drawText(QPointF(dX, at.y() + metrics.ascent()), strWord);
            m_words << strWord;
            dX += metrics.horizontalAdvance(strWord + QLatin1Char(' '));
        }
        return at.y() + metrics.height();
    }

    // Sets the paragraphs into the columns, filling each from its top before the next; words
    // that find no room are left out. Returns the bottom of the last line set.
    double SetColumns(const QList<QStringList>& paragraphs, const QFont& font, const QList<QRectF>& columns,
                      bool bJustified, double dLineSpacing = 1.25)
    {
        // The column and the height reached in it carry over from one paragraph to the next, so
        // the text flows on through the columns. An empty list of columns sets nothing: value(0)
        // gives an empty rectangle, and the first check of nColumn returns.
        const QFontMetricsF metrics(font);
        const double dLine = metrics.height() * dLineSpacing;
        const double dSpace = metrics.horizontalAdvance(QLatin1Char(' '));
        m_painter.setFont(font);
        int nColumn = 0;
        double dY = columns.value(0).top();
        double dBottom = dY;
        for (const QStringList& paragraph : paragraphs) {
            int nWord = 0;
            while (nWord < paragraph.size()) {
                if (nColumn >= columns.size())
                    return dBottom;
                const QRectF& rcColumn = columns[nColumn];
                // A line must fit with its whole height, otherwise the text goes on at the top of
                // the next column. The continue leads back to the check above, which returns when
                // that was the last column.
                if (dY + metrics.height() > rcColumn.bottom()) {
                    if (++nColumn < columns.size())
                        dY = columns[nColumn].top();
                    continue;
                }
                // As many words as fit the column's width.
                QStringList line;
                double dWidth = 0.0;
                while (nWord < paragraph.size()) {
                    const double dWord = metrics.horizontalAdvance(paragraph[nWord]);
                    const double dWith = line.isEmpty() ? dWord : dWidth + dSpace + dWord;
                    // The first word of a line is taken even if it is wider than the column.
                    // Without that exception nWord would not advance, and the outer loop would not
                    // end.
                    if (dWith > rcColumn.width() && !line.isEmpty())
                        break;
                    line << paragraph[nWord++];
                    dWidth = dWith;
                }
                const bool bLastLine = nWord >= paragraph.size();
                // Justifying shares the spare width among the gaps. In a column 525 wide, seven
                // words that need 495 with spaces of 5 leave 30 for six gaps, so each gap becomes
                // 5 + 30 / 6 = 10. A paragraph's last line keeps plain spaces, and so does a line
                // of one word, which has no gap to divide by.
                const double dGap = bJustified && !bLastLine && line.size() > 1
                                        ? dSpace + (rcColumn.width() - dWidth) / (line.size() - 1)
                                        : dSpace;
                double dX = rcColumn.left();
                for (const QString& strWord : line) {
                    m_painter.drawText(QPointF(dX, dY + metrics.ascent()), strWord);
                    m_words << strWord;
                    dX += metrics.horizontalAdvance(strWord) + dGap;
                }
                // The bottom is that of the letters' line without the extra spacing, so a caller
                // can place its next element from it directly.
                dBottom = dY + metrics.height();
                dY += dLine;
            }
            // Half a line of space between paragraphs. If this passes the column's end, the next
            // paragraph starts at the next column's top without the gap.
            dY += dLine * 0.5;
        }
        return dBottom;
    }

    // The pen goes back to plain black afterwards because the text is drawn with the same painter
    // and takes its colour from the pen.
    void DrawRule(QPointF from, QPointF to, double dWidth)
    {
        m_painter.setPen(QPen(Qt::black, dWidth));
        m_painter.drawLine(from, to);
        m_painter.setPen(Qt::black);
    }

    // Ends the printing: the print's cover (0 paper .. 1 ink) at kSupersample times the frame's
    // pixels, and the words.
    std::vector<float> Finish(QStringList& words)
    {
        // To be called once, after the last word or rule: it ends the painter before the pixels
        // are read, and nothing can be printed after it. The cover is the inverse of the grey
        // level, so white 255 gives 0, black gives 1, and the smoothed edges of letters lie
        // between. It holds no colours; paper and ink are mixed in by Photograph.
        m_painter.end();
        std::vector<float> cover(static_cast<size_t>(m_image.width()) * m_image.height());
        for (int y = 0; y < m_image.height(); ++y) {
            const QRgb* pRow = reinterpret_cast<const QRgb*>(m_image.constScanLine(y));
            for (int x = 0; x < m_image.width(); ++x)
                cover[static_cast<size_t>(y) * m_image.width() + x] = 1.0f - qGray(pRow[x]) / 255.0f;
        }
        words = m_words;
        return cover;
    }

    int GetPrintWidth() const { return m_image.width(); }
    int GetPrintHeight() const { return m_image.height(); }

private:
    // The painter is declared after the image it draws on, so it is destroyed first, even if
    // Finish was not called.
    QSizeF m_size; // frame pixels
    QImage m_image;
    QPainter m_painter;
    QStringList m_words;
};

// A letter or notice: a heading over a few paragraphs in one column.
void PrintLetter(CPrintedPage& page, std::mt19937& rng, bool bJustified, const char* pszFamily, double dPoints)
{
    constexpr double kMargin = 60.0;
    const QSizeF size = page.GetSize();
    const QString strHeadline = QString::fromLatin1(kHeadlines[rng() % std::size(kHeadlines)]);
    const double dTop = page.SetLine(SplitWords(strHeadline), FontOf(pszFamily, 13.0, true), QPointF(kMargin, kMargin));
    // The height is what remains below the heading, so the column ends kMargin above the page's
    // bottom. Text beyond that is left out of both the print and the words.
    const QRectF rcColumn(kMargin, dTop + 18.0, size.width() - 2 * kMargin, size.height() - dTop - 18.0 - kMargin);
    page.SetColumns(Paragraphs(rng, 4), FontOf(pszFamily, dPoints), {rcColumn}, bJustified);
}

// A newspaper cutting: a headline across two justified columns.
void PrintColumns(CPrintedPage& page, std::mt19937& rng)
{
    constexpr double kMargin = 50.0;
    constexpr double kGutter = 30.0;
    const QSizeF size = page.GetSize();
    const QString strHeadline = QString::fromLatin1(kHeadlines[rng() % std::size(kHeadlines)]);
    const double dTop = page.SetLine(SplitWords(strHeadline), FontOf("DejaVu Serif", 20.0, true), QPointF(kMargin, kMargin));
    // On the page of 1180 that Make uses for this scene, each column is (1180 - 100 - 30) / 2 =
    // 525 wide.
    const double dColumnWidth = (size.width() - 2 * kMargin - kGutter) / 2;
    const double dColumnTop = dTop + 20.0;
    const double dColumnHeight = size.height() - dColumnTop - kMargin;
    // The left column comes first in the list, so the words are recorded in reading order: down
    // the left column, then down the right one.
    page.SetColumns(Paragraphs(rng, 8), FontOf("DejaVu Serif", 9.0),
                    {QRectF(kMargin, dColumnTop, dColumnWidth, dColumnHeight),
                     QRectF(kMargin + dColumnWidth + kGutter, dColumnTop, dColumnWidth, dColumnHeight)},
                    true);
}

// A food label: the product's name, its ingredients and a nutrition table with rules.
void PrintLabel(CPrintedPage& page, std::mt19937& rng)
{
    constexpr double kMargin = 50.0;
    const QSizeF size = page.GetSize();
    const double dWidth = size.width() - 2 * kMargin;
    double dY = page.SetLine(SplitWords(QStringLiteral("Oat and Hazelnut Bar")), FontOf("DejaVu Sans", 16.0, true),
                             QPointF(kMargin, kMargin));
    const int nOats = std::uniform_int_distribution<int>(35, 48)(rng);
    // Only %1 is a place marker for arg(); the percent signs before the closing brackets stay as
    // they are, so a draw of 41 prints "(41%)".
    const QStringList ingredients = SplitWords(
        QStringLiteral("Ingredients: oats (%1%), hazelnuts (18%), honey, rice flour, sunflower oil, dried apple, "
                       "sea salt. May contain traces of almonds and other nuts. Store in a cool, dry place and eat "
                       "within four weeks of opening.")
            .arg(nOats));
    // dY becomes the bottom of the ingredients as they were actually set, and the table follows
    // from there. Text beyond the box of 200 would be left out.
    dY = page.SetColumns({ingredients}, FontOf("DejaVu Sans", 9.0), {QRectF(kMargin, dY + 16.0, dWidth, 200.0)}, false);

    const QFont bold = FontOf("DejaVu Sans", 9.5, true);
    const QFont plain = FontOf("DejaVu Sans", 9.5);
    const double dRow = QFontMetricsF(plain).height() * 1.5;
    // The value's box is the right 45 % of the width, 225 of 500 on this page. It starts at the
    // right edge minus that width, so SetLine's right alignment puts the end of each value on the
    // margin.
    const double dValueWidth = dWidth * 0.45;
    dY += 24.0;
    page.DrawRule(QPointF(kMargin, dY), QPointF(kMargin + dWidth, dY), 2.0);
    dY += 6.0;
    page.SetLine(SplitWords(QStringLiteral("Nutrition")), bold, QPointF(kMargin, dY));
    page.SetLine(SplitWords(QStringLiteral("per 100 g")), bold, QPointF(kMargin + dWidth - dValueWidth, dY), dValueWidth);
    dY += dRow;
    // Name before value, row by row: the calls' order is the order in which the words are
    // reported. Rows advance by dRow, not by the bottom SetLine returns, and each rule lies 5
    // above its row's text.
    for (const CNutrient& nutrient : kNutrients) {
        page.DrawRule(QPointF(kMargin, dY - 5.0), QPointF(kMargin + dWidth, dY - 5.0), 1.0);
        page.SetLine(SplitWords(QString::fromLatin1(nutrient.pszName)), plain, QPointF(kMargin, dY));
        page.SetLine(SplitWords(QString::fromLatin1(nutrient.pszValue)), plain,
                     QPointF(kMargin + dWidth - dValueWidth, dY), dValueWidth);
        dY += dRow;
    }
}

// How the page lies under the camera.
struct CPose
{
    // The defaults describe a page lying flat and straight in the middle of the frame; Make
    // changes only what a scene needs.
    double dTurnDegrees = 0.0;   // clockwise on screen
    double dKeystone = 0.0;      // how much narrower the top edge is than the bottom
    double dCurve = 0.0;         // frame pixels the lines rise at the gutter (the page's left edge)
    QPointF shift;               // of the page's middle from the frame's
};

// The paper, the print and the light.
struct CLook
{
    // Red, green and blue from 0 to 255, before the light is applied.
    double paper[3] = {240, 238, 230};
    double ink[3] = {28, 28, 34};
    double dExposure = 1.0;        // light at the lit side
    double dFalloff = 0.25;        // of the light across the frame, toward the far side
    // Angles follow the frame's axes, with y pointing down: 0 is light from the right, a quarter
    // turn is light from the bottom edge.
    double dLightAngle = 0.0;      // radians: where the light comes from
    double dGlare = 0.0;           // strength of the lamp's hot spot, 0..1
    QPointF glareAt;               // the hot spot on the page, as a share of its size
    double dGlareRadius = 110.0;   // frame pixels
    double dBlur = 1.1;            // soft focus: standard deviation in frame pixels
    double dNoise = 3.5;           // sensor noise: standard deviation in grey levels
};

using CPlane = std::vector<float>;

// Gaussian blur of a plane in place, one direction after the other.
void Blur(CPlane& plane, int nWidth, int nHeight, double dSigma)
{
    // The kernel reaches three standard deviations to each side, beyond which the weights hardly
    // count: a sigma of 1.1 gives a radius of 4 and 9 weights, a sigma of 6 gives 18 and 37.
    // dSigma must be above zero, as the weights divide by it.
    const int nRadius = std::max(1, static_cast<int>(std::ceil(3 * dSigma)));
    std::vector<float> kernel(2 * nRadius + 1);
    float fSum = 0;
    for (int i = -nRadius; i <= nRadius; ++i)
        fSum += kernel[i + nRadius] = static_cast<float>(std::exp(-i * i / (2 * dSigma * dSigma)));
    // Dividing by the sum makes the weights add up to 1, so an evenly coloured area keeps its
    // level.
    for (float& f : kernel)
        f /= fSum;
    CPlane line(std::max(nWidth, nHeight));
    for (int y = 0; y < nHeight; ++y) {
        float* pRow = &plane[static_cast<size_t>(y) * nWidth];
        // The row is copied first because its results overwrite it while neighbouring pixels still
        // need the old values. At the borders the clamp repeats the outermost pixel, so the edges
        // do not darken.
        std::copy(pRow, pRow + nWidth, line.begin());
        for (int x = 0; x < nWidth; ++x) {
            float f = 0;
            for (int i = -nRadius; i <= nRadius; ++i)
                f += kernel[i + nRadius] * line[std::clamp(x + i, 0, nWidth - 1)];
            pRow[x] = f;
        }
    }
    // The vertical pass needs a copy of the whole plane for the same reason. It adds up whole
    // weighted rows instead of walking down each column, which reads memory in sequence and is
    // much faster on a frame of this size.
    const CPlane source = plane;
    for (int y = 0; y < nHeight; ++y) {
        float* pRow = &plane[static_cast<size_t>(y) * nWidth];
        std::fill(pRow, pRow + nWidth, 0.0f);
        for (int i = -nRadius; i <= nRadius; ++i) {
            const float* pSource = &source[static_cast<size_t>(std::clamp(y + i, 0, nHeight - 1)) * nWidth];
            const float fWeight = kernel[i + nRadius];
            for (int x = 0; x < nWidth; ++x)
                pRow[x] += fWeight * pSource[x];
        }
    }
}

// A wooden desk's colour at a frame pixel: grain along the boards.
void WoodAt(int x, int y, double dPhase, float* pColour)
{
    // Boards about 180 pixels wide, each of its own tone and grain.
    const int nBoard = y / 180;
    const double dBoard = dPhase + nBoard * 1.7;
    const double dGrain = 0.5 + 0.5 * std::sin(y * 0.07 + 2.5 * std::sin(x * 0.003 + dBoard) + 0.8 * std::sin(x * 0.011 + dBoard));
    const double dStreak = 0.5 + 0.5 * std::sin(y * 0.5 + 1.5 * std::sin(x * 0.02 + dBoard));
    // The factor stays at 1 or below, so the colours further down are the brightest the wood gets.
    // The first two rows of each board are darkened to 0.6 and show as the joint between boards.
    const double dShade = (0.78 + 0.16 * dGrain + 0.06 * dStreak) * (0.9 + 0.1 * std::sin(nBoard * 2.3 + dPhase))
                          * (y % 180 < 2 ? 0.6 : 1.0);
    pColour[0] = static_cast<float>(138 * dShade);
    pColour[1] = static_cast<float>(96 * dShade);
    pColour[2] = static_cast<float>(60 * dShade);
}

// How far the lines rise at a distance from the gutter, 1 at the gutter and 0 from 40 % in.
double CurveAt(double dU, double dPageWidth)
{
    // For a page 760 wide the curve ends at 304: at 152 it is 0.5 squared, 0.25, and from 304 on
    // it is 0. Left of the page the value exceeds 1, which has no effect, since Photograph paints
    // those pixels as desk.
    const double d = 1.0 - dU / (0.4 * dPageWidth);
    return d > 0 ? d * d : 0.0;
}

// The frame the camera makes of the printed page lying as pose says, lit as look says.
QImage Photograph(const std::vector<float>& cover, int nPrintWidth, int nPrintHeight, QSizeF pageSize,
                  const CPose& pose, const CLook& look, std::mt19937& rng)
{
    const double dW = pageSize.width();
    const double dH = pageSize.height();
    const QPointF centre = QPointF(kFrameWidth / 2.0, kFrameHeight / 2.0) + pose.shift;
    // Where the page's corners lie in the frame.
    const double dTopHalf = dW / 2 * (1.0 - pose.dKeystone);
    // The corners run clockwise from the top left, in the same order as the page's rectangle given
    // to quadToQuad; the two orders must match or the page is mirrored or twisted. Only the top
    // edge is narrowed by the keystone.
    QPolygonF corners({QPointF(-dTopHalf, -dH / 2), QPointF(dTopHalf, -dH / 2), QPointF(dW / 2, dH / 2),
                       QPointF(-dW / 2, dH / 2)});
    // QTransform applies the last call first: the corners turn around the page's middle, at the
    // origin, and only then move to their place in the frame.
    corners = QTransform().translate(centre.x(), centre.y()).rotate(pose.dTurnDegrees).map(corners);
    QTransform toFrame;
    QTransform::quadToQuad(QPolygonF({QPointF(0, 0), QPointF(dW, 0), QPointF(dW, dH), QPointF(0, dH)}), corners, toFrame);
    // The picture is made backwards, by asking for each frame pixel which spot of the page it
    // sees. Going forwards from the page could leave frame pixels unfilled.
    const QTransform toPage = toFrame.inverted();

    const size_t nPixels = static_cast<size_t>(kFrameWidth) * kFrameHeight;
    // Colours stay as floats in one plane per channel until the end, so light and noise can go
    // outside 0 to 255 without being cut off early.
    CPlane planes[3] = {CPlane(nPixels), CPlane(nPixels), CPlane(nPixels)};
    // 1 where the frame shows the page, 0 where it shows the desk. The shadow, the glare and the
    // light all depend on it.
    CPlane onPage(nPixels, 0.0f);
    const double dPhase = std::uniform_real_distribution<double>(0, 6.28)(rng);
    // Reads the cover between four neighbouring print pixels, weighted by distance. The indices
    // stop at the last but one column and row so that the right and lower neighbours exist; the
    // print must therefore be at least two pixels each way.
    const auto coverAt = [&](double dX, double dY) {
        const int x0 = std::clamp(static_cast<int>(std::floor(dX)), 0, nPrintWidth - 2);
        const int y0 = std::clamp(static_cast<int>(std::floor(dY)), 0, nPrintHeight - 2);
        const double fx = std::clamp(dX - x0, 0.0, 1.0), fy = std::clamp(dY - y0, 0.0, 1.0);
        const float* p = &cover[static_cast<size_t>(y0) * nPrintWidth + x0];
        return (p[0] * (1 - fx) + p[1] * fx) * (1 - fy) + (p[nPrintWidth] * (1 - fx) + p[nPrintWidth + 1] * fx) * fy;
    };
    for (int y = 0; y < kFrameHeight; ++y) {
        for (int x = 0; x < kFrameWidth; ++x) {
            const size_t i = static_cast<size_t>(y) * kFrameWidth + x;
            double dU = 0, dV = 0;
            toPage.map(x + 0.5, y + 0.5, &dU, &dV);
            const double dCurve = pose.dCurve > 0 ? CurveAt(dU, dW) : 0.0;
            // Reading further down the page makes its content appear higher in the frame. With a
            // curve of 22 and no turn, a line at 300 on the page shows at 278 at the gutter. The
            // page's own edges bend too, because the test below uses the shifted dV.
            dV += pose.dCurve * dCurve;
            float colour[3];
            if (dU >= 0 && dU < dW && dV >= 0 && dV < dH) {
                // The print averaged over the camera pixel's share of it.
                const double dX = dU * kSupersample - 0.5, dY = dV * kSupersample - 0.5;
                // Print pixel centres lie at half units, hence the 0.5 taken off dX and dY. A
                // frame pixel at dU = 0.5 gives dX = 0.5, and the samples at 0 and 1 hit exactly
                // the two print pixels it covers. These offsets suit a kSupersample of 2; a larger
                // one would need samples spread wider.
                const double dCover = (coverAt(dX - 0.5, dY - 0.5) + coverAt(dX + 0.5, dY - 0.5)
                                       + coverAt(dX - 0.5, dY + 0.5) + coverAt(dX + 0.5, dY + 0.5))
                                      / 4;
                // The paper bending into the gutter turns away from the light.
                const double dShade = 1.0 - 0.35 * dCurve;
                // Mixes paper and ink by the cover: a quarter of ink at 28 on paper at 240 gives
                // 180 + 7 = 187, before the shade at the gutter.
                for (int c = 0; c < 3; ++c)
                    colour[c] = static_cast<float>((look.paper[c] * (1 - dCover) + look.ink[c] * dCover) * dShade);
                onPage[i] = 1.0f;
            } else {
                WoodAt(x, y, dPhase, colour);
            }
            for (int c = 0; c < 3; ++c)
                planes[c][i] = colour[c];
        }
    }

    // The page's shadow on the desk, away from the light.
    CPlane shadow(nPixels, 0.0f);
    // The shadow moves 14 pixels away from the light and a further 6 down: light from the right
    // puts it 14 to the left and 6 lower.
    const int nShadowX = static_cast<int>(std::lround(-14 * std::cos(look.dLightAngle)));
    const int nShadowY = static_cast<int>(std::lround(-14 * std::sin(look.dLightAngle))) + 6;
    for (int y = 0; y < kFrameHeight; ++y) {
        for (int x = 0; x < kFrameWidth; ++x) {
            const int xs = x - nShadowX, ys = y - nShadowY;
            if (xs >= 0 && xs < kFrameWidth && ys >= 0 && ys < kFrameHeight)
                shadow[static_cast<size_t>(y) * kFrameWidth + x] = onPage[static_cast<size_t>(ys) * kFrameWidth + xs];
        }
    }
    // Softens the shadow's edge. onPage itself is left unblurred, because the exact comparisons
    // with 0 below rely on it.
    Blur(shadow, kFrameWidth, kFrameHeight, 6.0);

    // Light from one side falling off across the frame, a little vignetting, and the hot spot.
    const QPointF glare = toFrame.map(QPointF(look.glareAt.x() * dW, look.glareAt.y() * dH));
    const double dLightX = std::cos(look.dLightAngle), dLightY = std::sin(look.dLightAngle);
    for (int y = 0; y < kFrameHeight; ++y) {
        for (int x = 0; x < kFrameWidth; ++x) {
            const size_t i = static_cast<size_t>(y) * kFrameWidth + x;
            // Both axes are divided by the frame's width, so the darkening toward the corners is
            // round rather than stretched. It reaches about 11 % in the corners.
            const double dNx = (x - kFrameWidth / 2.0) / kFrameWidth, dNy = (y - kFrameHeight / 2.0) / kFrameWidth;
            // With slanting light the corners fall a little outside 0 to 1, which is why the next
            // step clamps the value.
            const double dAlong = 0.5 - (dNx * dLightX + dNy * dLightY); // 0 at the lit side, 1 far
            double dLight = look.dExposure * (1.0 - look.dFalloff * std::clamp(dAlong, 0.0, 1.0))
                            * (1.0 - 0.35 * (dNx * dNx + dNy * dNy));
            // The shadow falls on the desk only; where it is full it takes away 55 % of the light.
            if (onPage[i] == 0.0f)
                dLight *= 1.0 - 0.55 * shadow[i];
            double dGlare = 0.0;
            if (look.dGlare > 0 && onPage[i] > 0.0f) {
                const double dx = x - glare.x(), dy = y - glare.y();
                dGlare = look.dGlare * std::exp(-(dx * dx + dy * dy) / (2 * look.dGlareRadius * look.dGlareRadius));
            }
            for (CPlane& plane : planes) {
                // Glare moves the colour toward white by its share of the remaining distance: at a
                // strength of 0.8 a level of 100 becomes 100 + 0.8 * 155 = 224. Paper and ink end
                // up closer together, so the print fades in the hot spot.
                const double d = plane[i] * dLight;
                plane[i] = static_cast<float>(d + dGlare * (255.0 - d));
            }
        }
    }

    // Noise drawn from a table of normal samples: as good to the eye and the engine, and quick.
    std::normal_distribution<float> normal(0.0f, static_cast<float>(look.dNoise));
    // The size has to remain a power of two and agree with the mask 4095 below, which picks an
    // entry from the random number's low bits.
    std::vector<float> noise(4096);
    for (float& f : noise)
        f = normal(rng);
    // Blur comes before noise: the lens softens the picture, while the sensor's noise stays sharp
    // from pixel to pixel. Each channel draws its own noise, so the grain is coloured.
    for (CPlane& plane : planes) {
        Blur(plane, kFrameWidth, kFrameHeight, look.dBlur);
        for (float& f : plane)
            f += noise[rng() & 4095];
    }

    QImage frame(kFrameWidth, kFrameHeight, QImage::Format_RGB888);
    for (int y = 0; y < kFrameHeight; ++y) {
        uchar* pRow = frame.scanLine(y);
        for (int x = 0; x < kFrameWidth; ++x) {
            const size_t i = static_cast<size_t>(y) * kFrameWidth + x;
            // The levels are clamped only here, since exposure and noise can carry them past
            // either end and the conversion to a byte would wrap around.
            for (int c = 0; c < 3; ++c)
                pRow[3 * x + c] = static_cast<uchar>(std::clamp(std::lround(planes[c][i]), 0L, 255L));
        }
    }
    // Encoding and decoding again gives the frame the block and colour artefacts of a compressed
    // camera picture. Qt's JPEG support has to be available, otherwise the returned image is null.
    // The result has its bytes in blue, green, red order, unlike the frame built above.
    QBuffer jpeg;
    jpeg.open(QIODevice::WriteOnly);
    frame.save(&jpeg, "JPG", kJpegQuality);
    QImage compressed;
    compressed.loadFromData(jpeg.data(), "JPG");
    return compressed.convertToFormat(QImage::Format_BGR888);
}

void SetColour(double* pColour, double r, double g, double b)
{
    pColour[0] = r;
    pColour[1] = g;
    pColour[2] = b;
}
}

// Only the seed is kept. Make starts a new random engine at each call, so a scene does not depend
// on which scenes were made before it.
CCameraSceneGenerator::CCameraSceneGenerator(uint32_t nSeed)
    : m_nSeed(nSeed)
{
}

// Written out by hand: a new scene has to be added here as well as in NameOf, and in Make where it
// needs its own page, print, pose or look.
QList<ECameraScene> CCameraSceneGenerator::AllScenes()
{
    return {ECameraScene::DeskPage,  ECameraScene::Columns,  ECameraScene::Label,   ECameraScene::GreyOnCream,
            ECameraScene::Glare,     ECameraScene::Inverted, ECameraScene::Tilted3, ECameraScene::Tilted6,
            ECameraScene::Keystone,  ECameraScene::BookCurve};
}

QString CCameraSceneGenerator::NameOf(ECameraScene eScene)
{
    // There is no default case, so compilers can warn about a scene without a name. A value
    // outside the enumeration gives a null string.
    switch (eScene) {
    case ECameraScene::DeskPage: return QStringLiteral("desk-page");
    case ECameraScene::Columns: return QStringLiteral("columns");
    case ECameraScene::Label: return QStringLiteral("label");
    case ECameraScene::GreyOnCream: return QStringLiteral("grey-on-cream");
    case ECameraScene::Glare: return QStringLiteral("glare");
    case ECameraScene::Inverted: return QStringLiteral("inverted");
    case ECameraScene::Tilted3: return QStringLiteral("tilted-3");
    case ECameraScene::Tilted6: return QStringLiteral("tilted-6");
    case ECameraScene::Keystone: return QStringLiteral("keystone");
    case ECameraScene::BookCurve: return QStringLiteral("book-curve");
    }
    return {};
}

CCameraScene CCameraSceneGenerator::Make(ECameraScene eScene) const
{
    // The product wraps around harmlessly in unsigned arithmetic. The factor keeps the scenes of
    // neighbouring seeds apart: scene 3 starts from 2000009 with seed 2 and from 3000012 with seed
    // 3.
    std::mt19937 rng(m_nSeed * 1000003u + static_cast<uint32_t>(eScene));
    // Each call advances the shared engine. Adding, removing or reordering a draw changes
    // everything drawn after it, and with it the frames that existing seeds produce.
    const auto uniform = [&rng](double dFrom, double dTo) { return std::uniform_real_distribution<double>(dFrom, dTo)(rng); };

    CPose pose;
    pose.dTurnDegrees = uniform(-0.3, 0.3);
    pose.shift = QPointF(uniform(-120, 120), uniform(-20, 20));
    CLook look;
    look.dLightAngle = uniform(0, 2 * std::numbers::pi);
    look.dBlur = uniform(0.9, 1.3);
    look.dNoise = uniform(3.0, 4.5);
    look.dFalloff = uniform(0.2, 0.35);

    // A page 900 high in the middle of the 1080 rows, shifted by up to 20, lies between rows 70
    // and 1010. That leaves room for the 6 degree tilt and for the rise of the curved page.
    QSizeF pageSize(760, 900);
    switch (eScene) {
    case ECameraScene::Columns: pageSize = QSizeF(1180, 720); break;
    case ECameraScene::Label: pageSize = QSizeF(600, 720); break;
    default: break;
    }
    CPrintedPage page(pageSize);
    // The scenes without a case of their own share a letter at 9.5 points, with justification and
    // typeface left to chance. The print is black on white for all scenes; colours come later,
    // from the look.
    switch (eScene) {
    case ECameraScene::Columns: PrintColumns(page, rng); break;
    case ECameraScene::Label: PrintLabel(page, rng); break;
    case ECameraScene::DeskPage: PrintLetter(page, rng, false, "DejaVu Serif", 10.0); break;
    case ECameraScene::BookCurve: PrintLetter(page, rng, true, "DejaVu Serif", 10.0); break;
    default: PrintLetter(page, rng, rng() % 2 == 0, rng() % 2 == 0 ? "DejaVu Serif" : "DejaVu Sans", 9.5); break;
    }

    // Replaces the general pose and look where the scene calls for it. This comes after the
    // printing, so the draws made here leave the text on the page untouched.
    switch (eScene) {
    case ECameraScene::GreyOnCream:
        // Paper at about 196 grey levels and print at about 147, under even light.
        SetColour(look.paper, 214, 198, 160);
        SetColour(look.ink, 152, 146, 136);
        look.dFalloff = 0.1;
        // Halfway across the frame the light is 1.04 * (1 - 0.1 * 0.5) = 0.988, so the colours
        // there stay close to the values set above.
        look.dExposure = 1.04;
        break;
    case ECameraScene::Glare:
        look.dGlare = 0.8;
        look.glareAt = QPointF(uniform(0.35, 0.65), uniform(0.35, 0.6));
        look.dGlareRadius = uniform(90, 130);
        break;
    case ECameraScene::Inverted:
        // Light print on dark paper needs only the two colours exchanged in brightness; the cover
        // is computed as for the other scenes.
        SetColour(look.paper, 30, 32, 40);
        SetColour(look.ink, 236, 234, 226);
        break;
    case ECameraScene::Tilted3: pose.dTurnDegrees = rng() % 2 == 0 ? 3.0 : -3.0; break;
    case ECameraScene::Tilted6: pose.dTurnDegrees = rng() % 2 == 0 ? 6.0 : -6.0; break;
    case ECameraScene::Keystone:
        // The top edge is 9 % narrower than the bottom, about 692 against 760 pixels. The small
        // random turn is removed, so the keystone is the only distortion.
        pose.dKeystone = 0.09;
        pose.dTurnDegrees = 0.0;
        break;
    case ECameraScene::BookCurve: pose.dCurve = 22.0; break;
    default: break;
    }

    CCameraScene scene;
    scene.strName = NameOf(eScene);
    const int nPrintWidth = page.GetPrintWidth(), nPrintHeight = page.GetPrintHeight();
    // Finish also fills the scene's words: those that were set, in order, without the ones that
    // found no room. Words under the glare are still listed, as they were printed.
    const std::vector<float> cover = page.Finish(scene.words);
    scene.frame = Photograph(cover, nPrintWidth, nPrintHeight, pageSize, pose, look, rng);
    return scene;
}
