/*
 * Drives a speech synthesiser on its own thread and checks the audio it answers with: a faster
 * rate must give fewer samples, and words must start in text order inside the audio. Speak() turns
 * words into a request with their positions, raises the shared ticket counter and queues the
 * synthesis to the speech thread. It then spins the test's thread until a signal has stored either
 * audio or a failure text in the fixture. The signals come from another thread, so their handlers
 * run only while that wait processes events.
 */
#include "SpeechSynthesizer.h"
#include "SpeechTestSupport.h"
#include "SpeechThread.h"

#include <gtest/gtest.h>

#include <QMetaObject>

#include <memory>
#include <optional>

namespace {

// A synthesiser on the speech thread, as readers use it, and what it answers.
class SpeechSynthesizerTest : public testing::Test
{
protected:
    SpeechSynthesizerTest() : m_pWanted(std::make_shared<std::atomic<quint64>>(0))
    {
        m_pSynthesizer = new CSpeechSynthesizer(m_pWanted);
        m_pSynthesizer->moveToThread(&CSpeechThread::Instance());
        // m_receiver lives in the test's thread, so a signal emitted on the speech thread is
        // queued to it. The handlers and the waiting test then share one thread and need no lock.
        QObject::connect(m_pSynthesizer, &CSpeechSynthesizer::Synthesised, &m_receiver,
                         [this](quint64, const CSpeechAudio& audio) { m_audio = audio; });
        QObject::connect(m_pSynthesizer, &CSpeechSynthesizer::Failed, &m_receiver,
                         [this](quint64, const QString& strWhy) { m_strFailure = strWhy; });
    }
    // The synthesiser belongs to the speech thread, so its deletion is posted there instead of
    // running here while that thread may be using it.
    ~SpeechSynthesizerTest() override { m_pSynthesizer->deleteLater(); }

    // The words joined by spaces, at the rate.
    CSpeechAudio Speak(const QStringList& words, int nRate)
    {
        CSpeechRequest request;
        request.nWordsPerMinute = nRate;
        int nPosition = 0;
        for (const QString& strWord : words) {
            if (!request.strText.isEmpty()) {
                request.strText += QLatin1Char(' ');
                ++nPosition;
            }
            // Positions count characters from the start of the joined text, the separating space
            // included: "Café naïve señor" gives 0, 5 and 11.
            request.wordStarts.append(nPosition);
            request.strText += strWord;
            // Counts code points: QString::size() would count a character outside the basic plane
            // as two and shift the words after it.
            nPosition += static_cast<int>(strWord.toUcs4().size());
        }
        // Without this the wait below would end at once on the audio of the call before.
        m_audio.reset();
        const quint64 nTicket = ++*m_pWanted;
        // The call runs later on the synthesiser's thread, so the lambda takes copies of the
        // ticket and the request instead of references to locals.
        QMetaObject::invokeMethod(
            m_pSynthesizer, [p = m_pSynthesizer, nTicket, request] { p->Synthesise(nTicket, request); },
            Qt::QueuedConnection);
        EXPECT_TRUE(WaitFor([this] { return m_audio.has_value() || !m_strFailure.isEmpty(); }));
        EXPECT_EQ(m_strFailure, QString());
        // After a failure or a timeout the caller gets default audio, so its own checks still run
        // without reading an empty optional.
        return m_audio.value_or(CSpeechAudio());
    }

    std::shared_ptr<std::atomic<quint64>> m_pWanted;
    CSpeechSynthesizer* m_pSynthesizer = nullptr;
    QObject m_receiver;
    std::optional<CSpeechAudio> m_audio;
    QString m_strFailure;
};

TEST_F(SpeechSynthesizerTest, FasterRateMakesFewerSamplesOfTheSameSentence)
{
    const QStringList sentence = QString("The quick brown fox jumps over the lazy dog.").split(' ');
    const CSpeechAudio slow = Speak(sentence, 80);
    const CSpeechAudio normal = Speak(sentence, 175);
    const CSpeechAudio fast = Speak(sentence, 450);
    EXPECT_GT(slow.nSampleRate, 0);
    EXPECT_GT(slow.GetSampleCount(), normal.GetSampleCount());
    EXPECT_GT(normal.GetSampleCount(), fast.GetSampleCount());
    EXPECT_GT(fast.GetSampleCount(), 0);
}

// Every word gets a start inside the audio; spoken words start one after the other, also
// after letters outside ASCII (eSpeak counts characters, not bytes) and around punctuation.
TEST_F(SpeechSynthesizerTest, WordsStartInOrderInsideTheAudio)
{
    // Split at spaces, the third text has the lone dash as word 3. It is missing from the spoken
    // indexes because it may share its start with a neighbour.
    const struct
    {
        const char* pszText;
        QVector<int> spoken; // indexes of words that must start strictly after the one before
    } cases[] = {
        {"Read three pages, then stop.", {0, 1, 2, 3, 4}},
        {"Café naïve señor über Köln straße.", {0, 1, 2, 3, 4, 5}},
        {"\"Hello,\" she said - and left!", {0, 1, 2, 4, 5}},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.pszText);
        const QStringList words = QString::fromUtf8(testCase.pszText).split(' ');
        const CSpeechAudio audio = Speak(words, 175);
        // Fatal on a mismatch, because the loops below index wordSamples by word.
        ASSERT_EQ(audio.wordSamples.size(), words.size());
        for (int i = 0; i < audio.wordSamples.size(); ++i) {
            EXPECT_GE(audio.wordSamples[i], 0);
            EXPECT_LE(audio.wordSamples[i], audio.GetSampleCount());
            if (i > 0) {
                EXPECT_GE(audio.wordSamples[i], audio.wordSamples[i - 1]);
            }
        }
        // Compares neighbours in the spoken list, not in the text: in the third case word 4 is
        // held against word 2.
        for (int i = 1; i < testCase.spoken.size(); ++i)
            EXPECT_GT(audio.wordSamples[testCase.spoken[i]], audio.wordSamples[testCase.spoken[i - 1]])
                << words[testCase.spoken[i]].toStdString();
    }
}

} // namespace
