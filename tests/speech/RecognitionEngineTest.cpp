/*
 * Draws two known paragraphs, has CRecognitionEngine read the picture and compares the words,
 * boxes, block order and sentence ends with what was drawn. The fixture loads a new engine with
 * the English data for each of its tests and gathers the blocks the engine hands to its callback.
 * Other tests cover a blank picture, a cancelled read, a null picture and a missing data folder.
 */
#include "RecognitionEngine.h"
#include "RecognitionLanguage.h"
#include "RecognitionTestSupport.h"

#include <gtest/gtest.h>

#include <QFont>
#include <QFontMetrics>
#include <QPainter>

#include <set>

namespace
{
const QString kFirstParagraph = QStringLiteral(
    "The lighthouse keeper climbed the stairs at dusk. Was the lamp still burning? It was, and the ships "
    "passed safely by.");
const QString kSecondParagraph =
    QStringLiteral("Every morning he wrote the weather in a small blue book. The pages are kept in the town library today.");
// Each of these words stands once in the two paragraphs, punctuation included, so a set is enough
// to compare them.
const std::set<QString> kSentenceEnds = {QStringLiteral("dusk."), QStringLiteral("burning?"), QStringLiteral("by."),
                                         QStringLiteral("book."), QStringLiteral("today.")};
// The margins keep the text in the picture when it is turned: at 2 degrees the corner at 120,120
// moves to about 135,91.
constexpr int kLeft = 120;
constexpr int kTop = 120;
constexpr int kTextWidth = 1600;

// Two paragraphs of known text drawn on a white 1080p picture, turned by dDegrees about its
// centre like a page that lies askew under the camera.
struct CDrawnPage
{
    QImage picture;
    QPointF lighthouseCentre; // where the word "lighthouse" was drawn, in the picture
    // Measured before the turn, so it is the size of the level word.
    QSizeF lighthouseSize;
};

CDrawnPage DrawPage(int nPixelSize, double dDegrees)
{
    QImage page(1920, 1080, QImage::Format_RGB32);
    page.fill(Qt::white);
    QFont font(QStringLiteral("DejaVu Serif"));
    font.setPixelSize(nPixelSize);
    const QFontMetrics metrics(font);
    QTransform turn;
    // The calls apply to a point last to first: the centre goes to the origin, the page turns
    // there, then it goes back. A positive angle turns clockwise, as y points down.
    turn.translate(960, 540).rotate(dDegrees).translate(-960, -540);
    {
        QPainter painter(&page);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setTransform(turn);
        painter.setFont(font);
        painter.setPen(QColor(20, 20, 20));
        // The height of the wrapped first paragraph decides where the second starts. The gap of
        // four font sizes, 176 pixels at 44, sets the paragraphs apart as separate blocks.
        const QRect first = painter.boundingRect(QRect(kLeft, kTop, kTextWidth, 1080), Qt::TextWordWrap, kFirstParagraph);
        painter.drawText(first, Qt::TextWordWrap, kFirstParagraph);
        painter.drawText(QRect(kLeft, first.bottom() + 4 * nPixelSize, kTextWidth, 1080), Qt::TextWordWrap,
                         kSecondParagraph);
    }
    // Holds only while "lighthouse" is the second word of the first line; other opening words in
    // kFirstParagraph need another offset here.
    const QRectF rcLighthouse(kLeft + metrics.horizontalAdvance(QStringLiteral("The ")), kTop,
                              metrics.horizontalAdvance(QStringLiteral("lighthouse")), metrics.height());
    return {page.convertToFormat(QImage::Format_BGR888), turn.map(rcLighthouse.center()), rcLighthouse.size()};
}

class RecognitionEngineTest : public testing::Test
{
protected:
    // A failed ASSERT here keeps the test's body from running on an engine without data.
    void SetUp() override
    {
        QString strError;
        ASSERT_TRUE(m_engine.Load(CRecognitionLanguage::InstalledDataFolder(), QStringLiteral("eng"), strError))
            << qPrintable(strError);
    }

    // For reads that must succeed. The result is checked with EXPECT because ASSERT cannot be used
    // in a function that returns a value.
    std::vector<CRecognisedBlock> Read(const QImage& picture)
    {
        std::vector<CRecognisedBlock> blocks;
        QString strError;
        const auto result = m_engine.Read(picture, m_bCancel, [&](CRecognisedBlock&& block) {
            blocks.push_back(std::move(block));
        }, strError);
        EXPECT_EQ(result, CRecognitionEngine::Result::Done) << qPrintable(strError);
        return blocks;
    }

    CRecognitionEngine m_engine;
    std::atomic<bool> m_bCancel{false};
};

// Finds the first word that matches exactly, punctuation and case included. The pointer leads into
// blocks, so the vector must outlive it unchanged; pBlock is written only on a match.
const CRecognisedWord* FindWord(const std::vector<CRecognisedBlock>& blocks, const QString& strText, size_t* pBlock = nullptr)
{
    for (size_t i = 0; i < blocks.size(); ++i) {
        for (const CRecognisedWord& word : blocks[i].words) {
            if (word.strText == strText) {
                if (pBlock != nullptr)
                    *pBlock = i;
                return &word;
            }
        }
    }
    return nullptr;
}

// Large text is read as it is; small text is scaled up and a tilted page turned level before
// reading, and the boxes must come back to where the words lie in the picture given.
TEST_F(RecognitionEngineTest, ReadsDrawnTextAndBoxesItsWordsWhereTheyWereDrawn)
{
    static const struct
    {
        int nPixelSize;
        double dDegrees;
    } kCases[] = {{44, 0.0}, {16, 0.0}, {44, 2.0}, {36, -2.0}};
    const QStringList printed = WordsOf(kFirstParagraph + QLatin1Char(' ') + kSecondParagraph);
    for (const auto& testCase : kCases) {
        SCOPED_TRACE(testing::Message() << testCase.nPixelSize << " px, turned " << testCase.dDegrees << " degrees");
        const CDrawnPage page = DrawPage(testCase.nPixelSize, testCase.dDegrees);
        const std::vector<CRecognisedBlock> blocks = Read(page.picture);
        EXPECT_GE(WordAccuracy(printed, WordsOf(blocks)), 0.95) << qPrintable(WordsOf(blocks).join(QLatin1Char(' ')));

        const CRecognisedWord* pWord = FindWord(blocks, QStringLiteral("lighthouse"));
        ASSERT_NE(pWord, nullptr);
        // The centre alone would also lie in a box around the whole line, so the width is checked
        // as well.
        EXPECT_TRUE(QRectF(pWord->rcBox).contains(page.lighthouseCentre))
            << pWord->rcBox.x() << "," << pWord->rcBox.y() << " " << pWord->rcBox.width() << "x" << pWord->rcBox.height()
            << " does not hold " << page.lighthouseCentre.x() << "," << page.lighthouseCentre.y();
        // A fifth of the width leaves room for a box tighter than the font's advance, and for the
        // little a turn of 2 degrees adds.
        EXPECT_NEAR(pWord->rcBox.width(), page.lighthouseSize.width(), page.lighthouseSize.width() * 0.2);
    }
}

TEST_F(RecognitionEngineTest, BlocksComeInReadingOrderFirstWordFirst)
{
    const std::vector<CRecognisedBlock> blocks = Read(DrawPage(44, 0.0).picture);
    ASSERT_GE(blocks.size(), 2u);
    ASSERT_FALSE(blocks.front().words.isEmpty());
    EXPECT_EQ(blocks.front().words.front().strText, QStringLiteral("The"));
    size_t nFirst = 0, nSecond = 0;
    ASSERT_NE(FindWord(blocks, QStringLiteral("lighthouse"), &nFirst), nullptr);
    ASSERT_NE(FindWord(blocks, QStringLiteral("Every"), &nSecond), nullptr);
    // Strictly less: both paragraphs merged into one block would fail too.
    EXPECT_LT(nFirst, nSecond);
}

TEST_F(RecognitionEngineTest, SentenceEndsAreMarkedOnTheirWordsOnly)
{
    const std::vector<CRecognisedBlock> blocks = Read(DrawPage(44, 0.0).picture);
    std::set<QString> marked;
    for (const CRecognisedBlock& block : blocks) {
        for (const CRecognisedWord& word : block.words) {
            if (word.bEndsSentence)
                marked.insert(word.strText);
        }
        // Must hold before last() is called, which needs a word to return.
        ASSERT_FALSE(block.words.isEmpty());
        EXPECT_TRUE(block.words.last().bEndsSentence) << "the end of a block ends its sentence";
    }
    EXPECT_EQ(marked, kSentenceEnds);
}

TEST_F(RecognitionEngineTest, ABlankPictureHasNoBlocks)
{
    QImage blank(1920, 1080, QImage::Format_BGR888);
    blank.fill(QColor(235, 232, 225));
    EXPECT_TRUE(Read(blank).empty());
}

// Cancelled before the read, nothing is read; cancelled while a block is handed out, no later
// block is read.
TEST_F(RecognitionEngineTest, ACancelledReadStopsBeforeTheNextBlock)
{
    static const struct
    {
        bool bBefore;
        size_t nBlocks;
    } kCases[] = {{true, 0}, {false, 1}};
    const QImage picture = DrawPage(44, 0.0).picture;
    for (const auto& testCase : kCases) {
        // A flag of its own for each case, so m_bCancel stays false for the whole read at the end.
        std::atomic<bool> bCancel{testCase.bBefore};
        size_t nBlocks = 0;
        QString strError;
        const auto result = m_engine.Read(picture, bCancel, [&](CRecognisedBlock&&) {
            // Counted before the flag is set: the first block makes it 1, and a second block
            // handed out after the cancel would make it 2.
            ++nBlocks;
            bCancel = true;
        }, strError);
        EXPECT_EQ(result, CRecognitionEngine::Result::Cancelled);
        EXPECT_EQ(nBlocks, testCase.nBlocks);
    }
    // The engine reads the next picture whole after a cancelled one.
    EXPECT_GE(Read(picture).size(), 2u);
}

TEST_F(RecognitionEngineTest, NoPictureIsAFailureThatSaysSo)
{
    QString strError;
    EXPECT_EQ(m_engine.Read(QImage(), m_bCancel, [](CRecognisedBlock&&) {}, strError), CRecognitionEngine::Result::Failed);
    EXPECT_FALSE(strError.isEmpty());
}

// A plain TEST, since the fixture would first load an engine with the installed data.
TEST(RecognitionEngineLoadTest, MissingDataIsAFailureNamingTheFile)
{
    CRecognitionEngine engine;
    QString strError;
    EXPECT_FALSE(engine.Load(QStringLiteral("/nonexistent/tessdata"), QStringLiteral("eng"), strError));
    EXPECT_FALSE(engine.IsLoaded());
    // The message must name both the folder and the file, so a user can tell what is missing and
    // where.
    EXPECT_TRUE(strError.contains(QStringLiteral("/nonexistent/tessdata"))) << qPrintable(strError);
    EXPECT_TRUE(strError.contains(QStringLiteral("eng.traineddata"))) << qPrintable(strError);
}
}
