/*
 * Prepares the words a reading should give and measures the reading against them. LoadPageWords
 * supplies the printed words with their boxes in page pixels, DocumentCameraFrame renders the page
 * as the camera shows it, and WordsInFrame maps the boxes into that frame and keeps the words
 * visible there. CutFor has to match the scaling of the rendered frame, or the boxes land beside
 * the print. WordAccuracy and SpokenPrecision compare word lists once case and outer punctuation
 * are gone.
 */
#include "RecognitionTestSupport.h"

#include "DocumentPage.h"

#include <QFile>
#include <QHash>
#include <QTest>
#include <QRegularExpression>
#include <QTextStream>

#include <algorithm>

// Each line holds left, top, width, height and the word, parted by single spaces. One line with
// another number of fields, even a blank one, empties the whole result, so a damaged list is not
// taken for a short one.
std::vector<CPageWord> LoadPageWords(const QString& strPath)
{
    std::vector<CPageWord> words;
    QFile file(strPath);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return words;
    QTextStream stream(&file);
    while (!stream.atEnd()) {
        const QStringList fields = stream.readLine().split(QLatin1Char(' '));
        if (fields.size() != 5)
            return {};
        words.push_back({fields[4], QRect(fields[0].toInt(), fields[1].toInt(), fields[2].toInt(), fields[3].toInt())});
    }
    return words;
}

namespace
{
// The camera's scale and cut (the overhang it drops left and top) for a frame of frameSize.
struct CFrameCut
{
    double dScale;
    QSize scaledSize;
    QPoint offset;
};

CFrameCut CutFor(QSize pageSize, QSize frameSize)
{
    // The larger of the two scales wins, so the page fills the frame and hangs over in one
    // direction. A page of 2000 x 3000 in a frame of 1920 x 1080 becomes 1920 x 2880, with scale
    // 0.96 and offset (0, 900).
    const QSize scaledSize = pageSize.scaled(frameSize, Qt::KeepAspectRatioByExpanding);
    return {double(scaledSize.width()) / pageSize.width(), scaledSize,
            QPoint((scaledSize.width() - frameSize.width()) / 2, (scaledSize.height() - frameSize.height()) / 2)};
}
}

QImage DocumentCameraFrame(const QString& strPagePath, QSize frameSize)
{
    CDocumentPage page;
    if (!page.Load(strPagePath.toStdString()))
        return {};
    const std::vector<uint8_t> pixels = page.RenderFrame(frameSize.width(), frameSize.height());
    // The inner QImage only borrows the vector's bytes, which die on return, so the copy is
    // needed. The lines have no padding, hence the explicit length of width * 3.
    return QImage(pixels.data(), frameSize.width(), frameSize.height(), frameSize.width() * 3, QImage::Format_BGR888)
        .copy();
}

namespace
{
// True when the box holds dark pixels, of print, in the frame.
bool HoldsPrint(const QImage& grey, const QRect& rcBox)
{
    constexpr int kDark = 128;
    // Scan lines exist only inside the picture, so the box is clipped first; if nothing is left,
    // the loops do not run and the answer is false.
    const QRect rcInside = rcBox & grey.rect();
    for (int y = rcInside.top(); y <= rcInside.bottom(); ++y) {
        const uchar* pRow = grey.constScanLine(y);
        for (int x = rcInside.left(); x <= rcInside.right(); ++x) {
            if (pRow[x] < kDark)
                return true;
        }
    }
    return false;
}
}

QStringList WordsInFrame(const std::vector<CPageWord>& words, QSize pageSize, const QImage& frame, QRect rcShown)
{
    const CFrameCut cut = CutFor(pageSize, frame.size());
    const QImage grey = frame.convertToFormat(QImage::Format_Grayscale8);
    QStringList shown;
    for (const CPageWord& word : words) {
        // With scale 0.96 and a cut of 900 at the top, a box at 1000 lands at 960 - 900 = 60; one
        // at 900 lands at -36 and is not shown.
        const QRectF rcInFrame(word.rcBox.left() * cut.dScale - cut.offset.x(), word.rcBox.top() * cut.dScale - cut.offset.y(),
                               word.rcBox.width() * cut.dScale, word.rcBox.height() * cut.dScale);
        if (QRectF(rcShown).contains(rcInFrame) && HoldsPrint(grey, rcInFrame.toAlignedRect()))
            shown << word.strText;
    }
    return shown;
}

QString NormalisedWord(const QString& strWord)
{
    // Marks go only at the edges: "Lane," becomes "lane", while "don't" keeps its apostrophe. The
    // Unicode option makes accented letters count as word characters.
    static const QRegularExpression edges(QStringLiteral("^[^\\w]+|[^\\w]+$"), QRegularExpression::UseUnicodePropertiesOption);
    return QString(strWord).remove(edges).toLower();
}

QStringList WordsOf(const std::vector<CRecognisedBlock>& blocks)
{
    QStringList words;
    for (const CRecognisedBlock& block : blocks) {
        for (const CRecognisedWord& word : block.words)
            words << word.strText;
    }
    return words;
}

QStringList WordsOf(const QString& strText)
{
    static const QRegularExpression space(QStringLiteral("\\s+"));
    return strText.split(space, Qt::SkipEmptyParts);
}

namespace
{
// Marks alone ("-", "\u00b7") are not words to hear.
QStringList NormalisedWords(const QStringList& words)
{
    QStringList result;
    for (const QString& word : words) {
        if (const QString strWord = NormalisedWord(word); !strWord.isEmpty())
            result << strWord;
    }
    return result;
}
}

// Order does not count, but each printed word can be used up only once: "the the cat" spoken for
// "the cat" gives 2 / 3. Saying nothing gives 1.0, as no wrong word was spoken; WordAccuracy is
// what shows the silence.
double SpokenPrecision(const QStringList& printed, const QStringList& spoken)
{
    const QStringList said = NormalisedWords(spoken);
    if (said.isEmpty())
        return 1.0;
    QHash<QString, int> left;
    for (const QString& strWord : NormalisedWords(printed))
        ++left[strWord];
    int nOnPage = 0;
    for (const QString& strWord : said) {
        if (int& nLeft = left[strWord]; nLeft > 0) {
            --nLeft;
            ++nOnPage;
        }
    }
    return double(nOnPage) / said.size();
}

// Extra recognised words cost nothing, but the order counts: "one two three four" read as "one x
// three four" gives 3 / 4.
double WordAccuracy(const QStringList& printed, const QStringList& recognised)
{
    const QStringList a = NormalisedWords(printed);
    const QStringList b = NormalisedWords(recognised);
    if (a.isEmpty())
        return 0.0;
    // Longest common subsequence, one row at a time.
    std::vector<int> previous(b.size() + 1, 0), current(b.size() + 1, 0);
    for (qsizetype i = 1; i <= a.size(); ++i) {
        for (qsizetype j = 1; j <= b.size(); ++j)
            current[j] = a[i - 1] == b[j - 1] ? previous[j - 1] + 1 : std::max(previous[j], current[j - 1]);
        // The finished row becomes previous, which is why the result is read from there after the
        // loop. Column 0 stays 0 in both rows.
        std::swap(previous, current);
    }
    return double(previous[b.size()]) / a.size();
}

bool WaitFor(const std::function<bool()>& condition, int nMilliseconds)
{
    static const int nScale = std::max(1, qEnvironmentVariableIntValue("TALWICK_TEST_WAIT_SCALE"));
    // qWaitFor handles events between its checks of the condition; a plain sleep would leave
    // queued signals undelivered.
    return QTest::qWaitFor(condition, nMilliseconds * nScale);
}
