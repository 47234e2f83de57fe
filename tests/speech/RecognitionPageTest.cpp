/*
 * Runs CPageRecognition on a rendered camera frame and checks what it signals, in which order and
 * when it stops. Start returns with the read under way; blocks come as BlockRecognised signals and
 * the read ends with Finished or Failed, delivered while WaitFor handles events. CRecognitionLog
 * collects these signals, so a test starts a read, waits until the log is over and compares its
 * words with those the fixture found visible in the frame. The last two tests call RecogniseText
 * instead, which returns the whole text at once.
 */
#include "PageRecognition.h"
#include "RecognitionTestSupport.h"

#include "FrameProcessing.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <memory>

namespace
{
const QSize kFrameSize(1920, 1080);

QImage BlankPicture()
{
    // A new QImage holds uninitialised pixels, so the fill is what makes it blank; the light
    // colour leaves nothing dark that could pass for print.
    QImage blank(kFrameSize, QImage::Format_BGR888);
    blank.fill(QColor(240, 236, 228));
    return blank;
}

// What one CPageRecognition emitted, in order.
class CRecognitionLog
{
public:
    explicit CRecognitionLog(CPageRecognition& recognition)
    {
        QObject::connect(&recognition, &CPageRecognition::BlockRecognised, &m_context,
                         [this](const CRecognisedBlock& block) { blocks.push_back(block); });
        QObject::connect(&recognition, &CPageRecognition::Finished, &m_context, [this] { ++nFinished; });
        QObject::connect(&recognition, &CPageRecognition::Failed, &m_context, [this](const QString& strWhy) {
            failures << strWhy;
        });
    }
    // Stays true after the first end of a read. A log that lives through a second Start has to be
    // waited for by its nFinished count instead.
    bool IsOver() const { return nFinished > 0 || !failures.isEmpty(); }

    // Collects over all reads this log sees; a new Start does not clear it.
    std::vector<CRecognisedBlock> blocks;
    int nFinished = 0;
    QStringList failures;

private:
    // Receiver of the three connections, which end when it is destroyed. As the last member it
    // goes first, while the lists the lambdas write to are still alive.
    QObject m_context;
};

class RecognitionPageTest : public testing::Test
{
protected:
    // A failed assertion here keeps the test body from running, so the tests can rely on a frame
    // and its words being there.
    void SetUp() override
    {
        m_printed = LoadPageWords(QStringLiteral(TALWICK_DOCUMENT_PAGE_WORDS));
        ASSERT_FALSE(m_printed.empty());
        m_frame = DocumentCameraFrame(QStringLiteral(TALWICK_DOCUMENT_PAGE), kFrameSize);
        ASSERT_FALSE(m_frame.isNull());
        // The word boxes are in pixels of the page file, so its own size is needed to map them
        // onto the frame.
        m_pageSize = QImage(QStringLiteral(TALWICK_DOCUMENT_PAGE)).size();
        m_shownWords = ShownWords(m_frame);
        // With more than 100 words a share of 0.95 has some meaning: of 101 words five may be
        // missed (96 / 101 = 0.9505), but not six.
        ASSERT_GT(m_shownWords.size(), 100);
    }

    QStringList ShownWords(const QImage& frame) const
    {
        return WordsInFrame(m_printed, m_pageSize, frame, QRect(QPoint(), kFrameSize));
    }

    std::vector<CPageWord> m_printed;
    QSize m_pageSize;
    QImage m_frame;
    QStringList m_shownWords;
};

// The demonstration camera's page reads as printed in colour and after the black-and-white
// threshold, and its first word is read first.
TEST_F(RecognitionPageTest, TheDemonstrationPageReadsAsPrinted)
{
    for (const bool bBlackAndWhite : {false, true}) {
        SCOPED_TRACE(bBlackAndWhite ? "black and white" : "colour");
        QImage picture = m_frame.copy();
        if (bBlackAndWhite) {
            ThresholdSettings settings;
            settings.mode = 1;
            // The threshold works in place on the pixel bytes, hence the copy above. The line
            // length is passed along because QImage pads lines to a multiple of four bytes.
            ApplyLevelMode(picture.bits(), picture.width(), picture.height(), picture.bytesPerLine(),
                           ThresholdBlackLevel, settings);
        }
        CPageRecognition recognition;
        CRecognitionLog log(recognition);
        recognition.Start(picture);
        EXPECT_TRUE(recognition.IsRunning());
        ASSERT_TRUE(WaitFor([&] { return log.IsOver(); }));
        EXPECT_FALSE(recognition.IsRunning());
        EXPECT_EQ(log.nFinished, 1);
        EXPECT_TRUE(log.failures.isEmpty()) << qPrintable(log.failures.join(QLatin1Char('\n')));
        const QStringList recognised = WordsOf(log.blocks);
        // Asked again for this picture, since the threshold can change which boxes still hold dark
        // pixels.
        const QStringList shown = ShownWords(picture);
        ASSERT_GT(shown.size(), 100);
        EXPECT_GE(WordAccuracy(shown, recognised), 0.95) << qPrintable(recognised.join(QLatin1Char(' ')));
        ASSERT_FALSE(log.blocks.empty());
        // Compared as read, with case and punctuation, unlike the accuracy above, which drops
        // both.
        EXPECT_EQ(log.blocks.front().words.front().strText, shown.front());
    }
}

TEST_F(RecognitionPageTest, ABlankPictureFinishesWithoutABlock)
{
    CPageRecognition recognition;
    CRecognitionLog log(recognition);
    recognition.Start(BlankPicture());
    ASSERT_TRUE(WaitFor([&] { return log.IsOver(); }));
    EXPECT_EQ(log.nFinished, 1);
    EXPECT_TRUE(log.failures.isEmpty());
    EXPECT_TRUE(log.blocks.empty());
}

// After Cancel returns nothing of the cancelled read arrives. The worker reads one picture
// after the other, and hands out in order: once the blank picture started after it has
// finished, whatever the cancelled read could still have sent has arrived.
TEST_F(RecognitionPageTest, NothingArrivesAfterCancel)
{
    CPageRecognition recognition;
    CRecognitionLog log(recognition);
    recognition.Start(m_frame);
    // Waiting for a block first makes sure that the cancel meets a read that has already begun to
    // deliver.
    ASSERT_TRUE(WaitFor([&] { return !log.blocks.empty(); }));
    recognition.Cancel();
    EXPECT_FALSE(recognition.IsRunning());
    const size_t nBlocksBeforeCancel = log.blocks.size();

    // Connected after the cancel, this log sees the blank picture's read alone, while the first
    // log stays connected and would show a late block of the page.
    CRecognitionLog after(recognition);
    recognition.Start(BlankPicture());
    ASSERT_TRUE(WaitFor([&] { return after.IsOver(); }));
    EXPECT_EQ(log.blocks.size(), nBlocksBeforeCancel);
    EXPECT_TRUE(after.blocks.empty());
    EXPECT_EQ(log.nFinished, 1) << "only the blank picture's read finishes";
}

// A new picture replaces the one being read: the page's blocks never arrive.
TEST_F(RecognitionPageTest, StartingAgainReplacesTheReadInProgress)
{
    CPageRecognition recognition;
    CRecognitionLog log(recognition);
    recognition.Start(m_frame);
    // No events are handled between the two starts, so the first read is replaced before the test
    // waits for anything.
    recognition.Start(BlankPicture());
    ASSERT_TRUE(WaitFor([&] { return log.IsOver(); }));
    EXPECT_EQ(log.nFinished, 1);
    EXPECT_TRUE(log.blocks.empty());
    // And the page, started once more, reads whole.
    recognition.Start(m_frame);
    // The log is already over from the blank picture, so the wait is for the second end. Its block
    // list is still empty here and ends up holding this one page.
    ASSERT_TRUE(WaitFor([&] { return log.nFinished == 2; }));
    EXPECT_GE(WordAccuracy(m_shownWords, WordsOf(log.blocks)), 0.95);
}

// Destroyed while its blocks are on their way: nothing reaches the gone object (the sanitizer
// build would see it), and reading goes on in the process.
TEST_F(RecognitionPageTest, DestroyingARunningRecognitionLeavesTheProcessWorking)
{
    auto pRecognition = std::make_unique<CPageRecognition>();
    bool bFirstBlock = false;
    // Without a context object the connection lasts as long as the sender, so the reset below ends
    // it.
    QObject::connect(pRecognition.get(), &CPageRecognition::BlockRecognised, [&] { bFirstBlock = true; });
    pRecognition->Start(m_frame);
    ASSERT_TRUE(WaitFor([&] { return bFirstBlock; }));
    pRecognition.reset();

    CPageRecognition recognition;
    CRecognitionLog log(recognition);
    recognition.Start(BlankPicture());
    ASSERT_TRUE(WaitFor([&] { return log.IsOver(); }));
    EXPECT_EQ(log.nFinished, 1);
}

TEST_F(RecognitionPageTest, WithoutLanguageDataItFailsNamingTheFolderAndPackage)
{
    const QTemporaryDir emptyFolder;
    ASSERT_TRUE(emptyFolder.isValid());
    CPageRecognition recognition;
    recognition.SetDataFolder(emptyFolder.path());
    CRecognitionLog log(recognition);
    recognition.Start(m_frame);
    ASSERT_TRUE(WaitFor([&] { return log.IsOver(); }));
    ASSERT_EQ(log.failures.size(), 1);
    EXPECT_EQ(log.nFinished, 0);
    EXPECT_TRUE(log.blocks.empty());
    EXPECT_TRUE(log.failures.front().contains(emptyFolder.path())) << qPrintable(log.failures.front());
    // Only the common start of the package name is checked, so the test does not depend on which
    // language the read looked for.
    EXPECT_TRUE(log.failures.front().contains(QStringLiteral("tesseract-ocr-"))) << qPrintable(log.failures.front());
    EXPECT_FALSE(recognition.IsRunning());
}

// Every read ends, with Finished or Failed: a null picture is a failure that says so.
TEST_F(RecognitionPageTest, ANullPictureFails)
{
    CPageRecognition recognition;
    CRecognitionLog log(recognition);
    recognition.Start(QImage());
    ASSERT_TRUE(WaitFor([&] { return log.IsOver(); }));
    // The front() below needs an entry, so a wrong count has to end the test here.
    ASSERT_EQ(log.failures.size(), 1);
    EXPECT_FALSE(log.failures.front().isEmpty());
    EXPECT_EQ(log.nFinished, 0);
    EXPECT_FALSE(recognition.IsRunning());
}

TEST_F(RecognitionPageTest, RecogniseTextGivesThePagesTextBlockByBlock)
{
    QString strError;
    const QString strText = RecogniseText(m_frame, strError);
    EXPECT_TRUE(strError.isEmpty()) << qPrintable(strError);
    EXPECT_GE(WordAccuracy(m_shownWords, WordsOf(strText)), 0.95) << qPrintable(strText);
    // The opening must come out letter for letter, which a share of 0.95 alone would not show.
    EXPECT_TRUE(strText.startsWith(QStringLiteral("12 Mill Lane,"))) << qPrintable(strText);
    // Blocks are set apart by one empty line: two newlines in a row occur, three never do.
    EXPECT_TRUE(strText.contains(QStringLiteral("\n\n"))) << qPrintable(strText);
    EXPECT_FALSE(strText.contains(QStringLiteral("\n\n\n"))) << qPrintable(strText);
}

TEST_F(RecognitionPageTest, RecogniseTextOfNoPictureIsAnError)
{
    QString strError;
    EXPECT_TRUE(RecogniseText(QImage(), strError).isEmpty());
    EXPECT_FALSE(strError.isEmpty());
}
}
