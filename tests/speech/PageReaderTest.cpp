#include "PageReader.h"
#include "SpeechTestSupport.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <QThread>

#include <functional>
#include <map>
#include <memory>

namespace {

using EState = CPageReader::EState;

// A block of the words of strText; a word ending in . ! or ? ends a sentence.
CRecognisedBlock Block(const QString& strText)
{
    CRecognisedBlock block;
    int nX = 0;
    for (const QString& strWord : strText.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        CRecognisedWord word;
        word.strText = strWord;
        word.rcBox = QRect(nX, 10, 20 * strWord.size(), 30);
        word.bEndsSentence = strWord.endsWith('.') || strWord.endsWith('!') || strWord.endsWith('?');
        block.words.append(word);
        nX += word.rcBox.width() + 10;
    }
    return block;
}

// A UI thread kept busy for a moment (a long paint, a slow slot): the events of the words
// handed meanwhile are queued by the time the reader is told to jump or stop. Whatever the
// machine's speed, none of them may be announced after that.
void BusyUiThread()
{
    QThread::msleep(700);
}

QStringList Words(const QString& strText)
{
    return strText.split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

// A reader on a sink that keeps time, and everything it says, in order, as "kind:detail".
// A word can set off an action once, the first time it is announced.
class PageReaderTest : public testing::Test
{
protected:
    void SetUp() override { Make(QStringLiteral("fakesink sync=true")); }

    void Make(const QString& strSink)
    {
        m_pReader = std::make_unique<CPageReader>(strSink);
        CPageReader* pReader = m_pReader.get();
        QObject::connect(pReader, &CPageReader::WordStarted, pReader, [this](const CRecognisedWord& word) {
            m_words.append(word.strText);
            m_log.append("word:" + word.strText);
            const auto action = m_onWord.find(word.strText);
            if (action != m_onWord.end()) {
                const std::function<void()> run = action->second;
                m_onWord.erase(action);
                run();
            }
        });
        QObject::connect(pReader, &CPageReader::FirstSampleHanded, pReader, [this] { m_log.append("first"); });
        QObject::connect(pReader, &CPageReader::StateChanged, pReader, [this](EState eState) {
            m_log.append(QStringLiteral("state:%1").arg(static_cast<int>(eState)));
        });
        QObject::connect(pReader, &CPageReader::RateChanged, pReader, [this](int nRate) { m_rates.append(nRate); });
        QObject::connect(pReader, &CPageReader::Failed, pReader, [this](const QString& strWhy) {
            m_failures.append(strWhy);
        });
        QObject::connect(pReader, &CPageReader::SayStarted, pReader, [this](const QString& strText) {
            m_said.append(strText);
        });
    }

    void Read(const QStringList& blocks, bool bEndOfPage = true)
    {
        m_pReader->Begin();
        for (const QString& strBlock : blocks)
            m_pReader->AddBlock(Block(strBlock));
        if (bEndOfPage)
            m_pReader->EndOfPage();
    }

    bool WaitForWords(int nCount)
    {
        return WaitFor([this, nCount] { return m_words.size() >= nCount; });
    }

    bool WaitForIdle()
    {
        return WaitFor([this] { return m_pReader->GetState() == EState::Idle; });
    }

    std::unique_ptr<CPageReader> m_pReader;
    QStringList m_words;
    QStringList m_log;
    QList<int> m_rates;
    QStringList m_failures;
    QStringList m_said;
    std::map<QString, std::function<void()>> m_onWord;
};

const QString kFirstBlock = QStringLiteral("The cat sat on the mat. It was warm!");
const QString kSecondBlock = QStringLiteral("A dog ran by");

TEST_F(PageReaderTest, WordsOfTwoBlocksComeInOrderOnceEachThenIdle)
{
    Read({kFirstBlock, kSecondBlock});
    ASSERT_TRUE(WaitForIdle());
    Settle(500);
    EXPECT_EQ(m_words, Words(kFirstBlock) + Words(kSecondBlock));
    // Waiting, Speaking; the first sample before the first word; Idle after the last word.
    ASSERT_GE(m_log.size(), 4);
    EXPECT_EQ(m_log.mid(0, 4), QStringList({"state:1", "state:2", "first", "word:The"}));
    EXPECT_EQ(m_log.last(), "state:0");
    EXPECT_EQ(m_log.count("first"), 1);
    EXPECT_TRUE(m_failures.isEmpty()) << m_failures.join('\n').toStdString();
}

TEST_F(PageReaderTest, BlocksThatArriveLateAreReadOnAndTheReaderWaitsForTheEndOfPage)
{
    Read({kFirstBlock}, false);
    ASSERT_TRUE(WaitForWords(Words(kFirstBlock).size()));
    m_pReader->AddBlock(Block(kSecondBlock));
    ASSERT_TRUE(WaitForWords(Words(kFirstBlock).size() + Words(kSecondBlock).size()));
    Settle(1000);
    EXPECT_NE(m_pReader->GetState(), EState::Idle);
    m_pReader->EndOfPage();
    ASSERT_TRUE(WaitForIdle());
    EXPECT_EQ(m_words, Words(kFirstBlock) + Words(kSecondBlock));
}

TEST_F(PageReaderTest, EndOfPageWithoutBlocksIsIdleAndBlocksAfterStopAreNotRead)
{
    m_pReader->Begin();
    EXPECT_EQ(m_pReader->GetState(), EState::Waiting);
    m_pReader->EndOfPage();
    EXPECT_EQ(m_pReader->GetState(), EState::Idle);

    Read({kFirstBlock}, false);
    m_pReader->Stop();
    m_pReader->AddBlock(Block(kSecondBlock));
    Settle();
    EXPECT_EQ(m_pReader->GetState(), EState::Idle);
    EXPECT_TRUE(m_words.isEmpty()) << m_words.join(' ').toStdString();
}

TEST_F(PageReaderTest, PauseHoldsTheWordsAndResumeGoesOnWithTheNextWord)
{
    const QString strText = QStringLiteral("One two three four five six seven eight.");
    m_onWord["three"] = [this] { m_pReader->TogglePause(); };
    Read({strText});
    ASSERT_TRUE(WaitFor([this] { return m_pReader->GetState() == EState::Paused; }));
    Settle(); // what was handed before the pause has arrived
    const int nHeard = m_words.size();
    Settle();
    EXPECT_EQ(m_words.size(), nHeard) << "words went on while paused";
    EXPECT_EQ(m_pReader->GetState(), EState::Paused);

    m_pReader->TogglePause();
    EXPECT_EQ(m_pReader->GetState(), EState::Speaking);
    ASSERT_TRUE(WaitForIdle());
    EXPECT_EQ(m_words, Words(strText)) << "not resumed at the next word";
}

TEST_F(PageReaderTest, StopIsIdleAtOnceAndNothingFollows)
{
    const QString strText = QStringLiteral("One two three four five six seven eight nine ten.");
    int nAtStop = -1;
    m_onWord["two"] = [this, &nAtStop] {
        BusyUiThread();
        m_pReader->Stop();
        EXPECT_EQ(m_pReader->GetState(), EState::Idle);
        nAtStop = m_log.size();
    };
    Read({strText});
    ASSERT_TRUE(WaitFor([&nAtStop] { return nAtStop >= 0; }));
    Settle(2000);
    ASSERT_GE(nAtStop, 1);
    EXPECT_EQ(m_log[nAtStop - 1], "state:0");
    EXPECT_EQ(m_log.mid(nAtStop), QStringList());
    EXPECT_EQ(m_words, QStringList({"One", "two"}));
}

// After the trigger word the action is taken; the next word announced must be the expected one.
TEST_F(PageReaderTest, SentenceJumpsGoToTheStartOfTheRightSentence)
{
    const QString strText = QStringLiteral("Alpha one two three four. Bravo one two three four. "
                                           "Charlie one two three four. Delta one two three four.");
    const struct
    {
        const char* pszTrigger;
        bool bForward;
        const char* pszNext;
    } jumps[] = {
        {"Alpha", true, "Bravo"},
        {"Bravo", true, "Charlie"},
        {"Charlie", false, "Bravo"},
    };
    // The word right after a jump is recorded; a jump's landing word may set off the next.
    int nJump = 0;
    bool bJumped = false;
    QStringList after;
    QObject::connect(m_pReader.get(), &CPageReader::WordStarted, m_pReader.get(), [&](const CRecognisedWord& word) {
        if (bJumped) {
            after.append(word.strText);
            bJumped = false;
            ++nJump;
        }
        if (nJump < static_cast<int>(std::size(jumps)) && word.strText == jumps[nJump].pszTrigger) {
            bJumped = true;
            BusyUiThread();
            if (jumps[nJump].bForward)
                m_pReader->NextSentence();
            else
                m_pReader->PreviousSentence();
        }
    });
    Read({strText});
    ASSERT_TRUE(WaitForIdle());
    ASSERT_EQ(after.size(), static_cast<int>(std::size(jumps))) << m_words.join(' ').toStdString();
    for (int i = 0; i < after.size(); ++i)
        EXPECT_EQ(after[i], jumps[i].pszNext) << "after jump " << i;
}

TEST_F(PageReaderTest, RateStepsStayInBoundsAndTheNextSentenceIsMadeAtTheNewRate)
{
    EXPECT_EQ(m_pReader->GetRate(), 175);
    for (int i = 0; i < 30; ++i)
        m_pReader->Faster();
    EXPECT_EQ(m_pReader->GetRate(), CPageReader::kMaximumRate);
    ASSERT_GE(m_rates.size(), 2);
    for (int i = 1; i < m_rates.size(); ++i) {
        EXPECT_GT(m_rates[i], m_rates[i - 1]);
        EXPECT_LE(m_rates[i], m_rates[i - 1] * 1.15) << "a step of more than a tenth or so";
    }
    for (int i = 0; i < 40; ++i)
        m_pReader->Slower();
    EXPECT_EQ(m_pReader->GetRate(), CPageReader::kMinimumRate);
    m_pReader->SetRate(10);
    EXPECT_EQ(m_pReader->GetRate(), CPageReader::kMinimumRate);
    m_pReader->SetRate(1000);
    EXPECT_EQ(m_pReader->GetRate(), CPageReader::kMaximumRate);
    m_pReader->SetRate(CPageReader::kMinimumRate);

    // Two equal sentences; the rate goes up while the first is heard.
    struct CMade
    {
        int nFirstWord;
        int nRate;
        qint64 nSamples;
    };
    QList<CMade> made;
    QObject::connect(m_pReader.get(), &CPageReader::SentenceSynthesised, m_pReader.get(),
                     [&made](int nFirstWord, int, int nRate, qint64 nSamples) {
                         made.append({nFirstWord, nRate, nSamples});
                     });
    m_onWord["quick"] = [this] {
        BusyUiThread();
        m_pReader->SetRate(CPageReader::kMaximumRate);
    };
    const QString strSentence = QStringLiteral("The quick brown fox jumps over the lazy dog.");
    Read({strSentence + ' ' + strSentence});
    ASSERT_TRUE(WaitForIdle());
    const int nSecond = Words(strSentence).size();
    ASSERT_FALSE(made.isEmpty());
    EXPECT_EQ(made.first().nFirstWord, 0);
    EXPECT_EQ(made.first().nRate, CPageReader::kMinimumRate);
    // The second sentence as it was last made (and heard): at the new rate, and shorter.
    const auto second = std::find_if(made.rbegin(), made.rend(), [nSecond](const CMade& m) {
        return m.nFirstWord == nSecond;
    });
    ASSERT_NE(second, made.rend());
    EXPECT_EQ(second->nRate, CPageReader::kMaximumRate);
    EXPECT_LT(second->nSamples, made.first().nSamples);
    // Every word was heard once, the one at the change twice (said again at the new rate).
    EXPECT_EQ(m_words, QStringList({"The", "quick"}) + Words(strSentence).mid(1) + Words(strSentence));
}

// Without sound the user is told once, and the highlight still moves at speaking pace.
TEST_F(PageReaderTest, SinkThatFailsIsReportedOnceAndTheWordsStillMove)
{
    const struct
    {
        const char* pszSink;
        const char* pszReason; // what the report must name
    } sinks[] = {
        {"no-such-audio-sink", "no-such-audio-sink"},                             // cannot be made
        {"fakesink sync=true state-error=ready-to-paused", "could not be played"}, // fails as it starts
    };
    for (const auto& sink : sinks) {
        SCOPED_TRACE(sink.pszSink);
        m_failures.clear();
        m_words.clear();
        Make(QString::fromLatin1(sink.pszSink));
        Read({kFirstBlock});
        ASSERT_TRUE(WaitForIdle());
        Settle(500);
        ASSERT_EQ(m_failures.size(), 1) << m_failures.join('\n').toStdString();
        EXPECT_TRUE(m_failures.first().contains(sink.pszReason)) << m_failures.first().toStdString();
        EXPECT_EQ(m_words, Words(kFirstBlock));

        // A second page: no second report.
        m_words.clear();
        Read({kSecondBlock});
        ASSERT_TRUE(WaitForIdle());
        EXPECT_EQ(m_words, Words(kSecondBlock));
        EXPECT_EQ(m_failures.size(), 1);
    }
}

TEST_F(PageReaderTest, SaySpeaksWhenIdleAndNotWhileAPageIsRead)
{
    m_pReader->Say(QStringLiteral("Zoom 3"));
    ASSERT_TRUE(WaitFor([this] { return !m_said.isEmpty(); }));
    EXPECT_EQ(m_said, QStringList({"Zoom 3"}));
    EXPECT_EQ(m_pReader->GetState(), EState::Idle);

    m_onWord["two"] = [this] { m_pReader->Say(QStringLiteral("Frozen")); };
    const QString strText = QStringLiteral("One two three four.");
    Read({strText});
    ASSERT_TRUE(WaitForIdle());
    Settle(500);
    EXPECT_EQ(m_said, QStringList({"Zoom 3"}));
    EXPECT_EQ(m_words, Words(strText));
}

TEST_F(PageReaderTest, DestroyedWhileSpeakingIsSilentAndSafe)
{
    m_onWord["two"] = [this] { m_pReader.release()->deleteLater(); };
    Read({QStringLiteral("One two three four five six.")});
    ASSERT_TRUE(WaitFor([this] { return m_pReader == nullptr; }));
    Settle(1000);
    EXPECT_EQ(m_words, QStringList({"One", "two"}));
}

} // namespace
