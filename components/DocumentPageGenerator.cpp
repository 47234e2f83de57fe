// Build-time tool: draws the printed page that the virtual document camera looks at and saves
// it as a PNG, and writes where each of its words lies, the truth that text recognition is
// measured against. Usage: document_page_generator <output.png> <words.tsv>

#include <QColor>
#include <QFile>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>
#include <QRegularExpression>
#include <QString>
#include <QTextLayout>
#include <QTextStream>

#include <cstdio>

namespace
{
// 4:3, large enough for the camera's biggest frame (the 16:9 sizes show its middle band).
constexpr int kPageImageWidth = 1920;
constexpr int kPageImageHeight = 1440;
// The column runs from 250 to 1670, which leaves 90 pixels to each edge of the sheet drawn from
// 160 to 1760.
constexpr int kTextLeft = 250;
constexpr int kTextWidth = 1420;

// Writes lines of one style down the page and notes each word's box: "left top width height
// word", one a line, in page pixels.
class CPageWriter
{
public:
    // Keeps references only, so the painter and the stream must outlive the writer.
    CPageWriter(QPainter& painter, QTextStream& words) : m_painter(painter), m_words(words) {}

    void Skip(int nPixels) { m_nTop += nPixels; }

    // The 36 pixels include the line's own 3, which leaves 33 free below it.
    void Rule()
    {
        m_painter.fillRect(kTextLeft, m_nTop, kTextWidth, 3, QColor(60, 56, 52));
        m_nTop += 36;
    }

    // Draws one block at m_nTop, notes its words, then moves m_nTop below it. NoteWords reads
    // m_nTop, so it must run before the move. The gap after a block is three quarters of the
    // letter size in whole pixels: 49 for a size of 66.
    void Write(const QString& sText, const QString& sFamily, int nPixelSize, bool bBold = false,
               Qt::Alignment alignment = Qt::AlignLeft, QColor colour = QColor(28, 26, 24))
    {
        QFont font(sFamily);
        font.setPixelSize(nPixelSize);
        font.setBold(bBold);
        m_painter.setFont(font);
        m_painter.setPen(colour);
        // The height is only a generous bound for wrapping; the rectangle measured from it gives
        // the height the text really takes.
        const QRect area(kTextLeft, m_nTop, kTextWidth, kPageImageHeight);
        const QRect used = m_painter.boundingRect(area, alignment | Qt::TextWordWrap, sText);
        m_painter.drawText(area, alignment | Qt::TextWordWrap, sText);
        NoteWords(sText, font, alignment);
        m_nTop += used.height() + nPixelSize * 3 / 4;
    }

private:
    // Lays the text out as drawText does (its line breaks and leading) to find the words.
    void NoteWords(QString sText, const QFont& font, Qt::Alignment alignment)
    {
        // QTextLayout breaks lines at the Unicode line separator, not at a newline. One character
        // replaces one, so the match positions found below still fit the layout.
        sText.replace(QLatin1Char('\n'), QChar::LineSeparator);
        QTextLayout layout(sText, font);
        QTextOption option(alignment);
        option.setWrapMode(QTextOption::WordWrap);
        layout.setTextOption(option);
        const qreal leading = QFontMetricsF(font).leading();
        // Starting one leading above zero puts the first line at 0, since the loop adds the
        // leading before each line; it therefore counts only between lines.
        qreal y = -leading;
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            // The width decides how much text the line takes, so it must be set before the height
            // is read and the next line is created.
            line.setLineWidth(kTextWidth);
            y += leading;
            line.setPosition(QPointF(0, y));
            y += line.height();
        }
        layout.endLayout();

        // A word is a run without white space, so punctuation stays with it, as in "reader,". The
        // Unicode option makes the line separator count as white space; without it "Keepers" and
        // the "2." of the next line would be one word.
        static const QRegularExpression word(QStringLiteral("\\S+"), QRegularExpression::UseUnicodePropertiesOption);
        for (auto match = word.globalMatch(sText); match.hasNext();) {
            const QRegularExpressionMatch found = match.next();
            const QTextLine line = layout.lineForTextPosition(found.capturedStart());
            // Both edges are measured on the line that holds the word's first character.
            const qreal left = line.cursorToX(found.capturedStart());
            const qreal right = line.cursorToX(found.capturedEnd());
            // Layout coordinates start at the block's corner, so kTextLeft and m_nTop turn them
            // into page pixels. The height is that of the whole line, not of the letters in the
            // word.
            m_words << qRound(kTextLeft + left) << ' ' << qRound(m_nTop + line.y()) << ' ' << qRound(right - left) << ' '
                    << qRound(line.height()) << ' ' << found.captured() << '\n';
        }
    }

    QPainter& m_painter;
    QTextStream& m_words;
    // Top of the next block in page pixels; it only grows.
    int m_nTop = 110;
};

// Paints from back to front: desk, shadow, sheet, text and at last the light, which has to come
// after everything it shades. The order of the Write calls is both the order down the page and the
// order of the words file.
void DrawPage(QPainter& painter, QTextStream& words)
{
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);

    // Desk, then the sheet with a soft shadow; the sheet runs past the top and bottom edges.
    painter.fillRect(0, 0, kPageImageWidth, kPageImageHeight, QColor(74, 62, 52));
    // The shadow has the sheet's size but lies 16 pixels further right, so once the sheet covers
    // it only the strip from 1760 to 1776 shows.
    painter.fillRect(176, -20, 1600, kPageImageHeight + 40, QColor(40, 33, 28));
    painter.fillRect(160, -20, 1600, kPageImageHeight + 40, QColor(246, 243, 234));

    const QString serif = QStringLiteral("DejaVu Serif");
    const QString sans = QStringLiteral("DejaVu Sans");
    CPageWriter writer(painter, words);
    writer.Write(QStringLiteral("Riverside Community Library"), sans, 66, true);
    writer.Write(QStringLiteral("12 Mill Lane, Eastbrook  \u00b7  Reading circle and large-print service"), sans,
                 28, false, Qt::AlignLeft, QColor(90, 84, 78));
    writer.Rule();
    writer.Write(QStringLiteral("Thursday, 14 March"), serif, 30, false, Qt::AlignRight);
    writer.Write(QStringLiteral("Dear reader,"), serif, 38);
    writer.Write(QStringLiteral(
                     "Thank you for joining our reading circle this spring. Every Thursday afternoon we meet "
                     "in the quiet room on the first floor to read aloud, talk about the week's chapter and "
                     "share a pot of tea. New members are always welcome, and nobody is ever asked to read "
                     "if they would rather listen."),
                 serif, 38);
    writer.Write(QStringLiteral("This season's books"), serif, 46, true);
    writer.Write(QStringLiteral("1.  A Short History of Lighthouses and their Keepers\n"
                                "2.  Letters from a Garden by the Sea\n"
                                "3.  The Clockmaker's Apprentice"),
                 serif, 38);
    writer.Write(QStringLiteral(
                     "Large-print copies of all three titles are waiting for you at the front desk. If you "
                     "would like a copy sent to your home, please telephone us or leave a note in the box "
                     "beside the door, and we will post it within the week."),
                 serif, 38);
    writer.Write(QStringLiteral("With warm regards,\nMargaret Ellis, Librarian"), serif, 38);
    writer.Write(QStringLiteral(
                     "P.S. The new magnifying lamps by the window seats have been a great success. Please "
                     "ask at the desk if you would like to try one before our next meeting."),
                 serif, 30, false, Qt::AlignLeft, QColor(48, 44, 40));
    writer.Write(QStringLiteral("Opening hours: Monday to Friday 9.00 to 17.00, Saturday 10.00 to 13.00. "
                                "The lift is at the back of the building; guide dogs are welcome."),
                 sans, 24, false, Qt::AlignLeft, QColor(70, 66, 62));

    // Uneven light of a desk lamp above the top left, fading towards the far corner.
    painter.setCompositionMode(QPainter::CompositionMode_Multiply);
    // Multiplying darkens paper and ink alike. The far corner is about 1637 pixels from the
    // centre, 0.86 of the radius, so the light there is still somewhat brighter than the last
    // stop.
    QRadialGradient lamp(QPointF(640, 420), 1900);
    lamp.setColorAt(0.0, QColor(255, 255, 252));
    lamp.setColorAt(0.55, QColor(232, 228, 218));
    lamp.setColorAt(1.0, QColor(168, 160, 148));
    painter.fillRect(0, 0, kPageImageWidth, kPageImageHeight, lamp);
}
}

// Returns 2 for a wrong number of arguments, 1 when an output cannot be written and 0 when both
// files are saved, so a build step can stop on failure.
int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <output.png> <words.tsv>\n", argv[0]);
        return 2;
    }
    // Qt needs the application object before fonts can be used.
    QGuiApplication application(argc, argv);

    QFile wordsFile(QString::fromLocal8Bit(argv[2]));
    // Opened before the drawing starts, so an unwritable path ends the run early.
    if (!wordsFile.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) {
        std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[2]);
        return 1;
    }
    QTextStream words(&wordsFile);
    // The new image's pixels are uninitialised; the desk fill in DrawPage covers all of them
    // first.
    QImage page(kPageImageWidth, kPageImageHeight, QImage::Format_RGB32);
    {
        // The inner block ends the painter before the image is converted and saved.
        QPainter painter(&page);
        DrawPage(painter, words);
    }
    words.flush();
    // The stream is flushed into the file and the file to the system, and both results are
    // checked, so that a failed write does not pass for a complete list.
    if (words.status() != QTextStream::Ok || !wordsFile.flush()) {
        std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[2]);
        return 1;
    }
    if (!page.convertToFormat(QImage::Format_RGB888).save(QString::fromLocal8Bit(argv[1]), "PNG")) {
        std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[1]);
        return 1;
    }
    return 0;
}
