#pragma once

#include "RecognisedText.h"

#include <QObject>
#include <QString>
#include <QVector>

#include <atomic>
#include <memory>

class CSpeechPlayer;
class CSpeechSynthesizer;
struct CSpeechAudio;

// Reads a page aloud as its text is recognised, block by block, and says which word is being
// spoken. Sentences are synthesised one after the other on the speech thread, a little ahead
// of the one playing, so that the first plays while the rest is made and a jump or a new rate
// takes effect at once. Works without a sound device: a failed sink is reported (Failed) and
// the words still move at speaking pace.
class CPageReader : public QObject
{
    Q_OBJECT

public:
    enum class EState { Idle, Waiting, Speaking, Paused };
    Q_ENUM(EState)

    static constexpr int kMinimumRate = 80;
    static constexpr int kMaximumRate = 450;
    static constexpr int kDefaultRate = 175;

    // strSink: the GStreamer audio sink's description, "autoaudiosink" in the program; tests
    // pass e.g. "fakesink sync=true" or a sink they can watch.
    explicit CPageReader(const QString& strSink = QStringLiteral("autoaudiosink"), QObject* pParent = nullptr);
    ~CPageReader() override;          // silent at once; never waits on the UI thread
    void Begin();                     // a new page: forget the last; Waiting until a block comes
    void AddBlock(const CRecognisedBlock& block);  // speaking starts with the first block
    void EndOfPage();                 // no more blocks; Idle after the last word
    void TogglePause();               // Speaking <-> Paused (resumes where it paused)
    void Stop();                      // silent within 200 ms; Idle
    void NextSentence();
    void PreviousSentence();
    void Faster();                    // rate steps, words per minute, clamped (e.g. 80..450)
    void Slower();
    void SetRate(int nWordsPerMinute);
    int GetRate() const;
    EState GetState() const;
    // A short message spoken at once when no page is being read (voicing of the program's
    // own state changes: "Zoom 3", "Frozen"); while a page is read it is not spoken.
    void Say(const QString& strText);

signals:
    void WordStarted(const CRecognisedWord& word);   // its first sample handed to the sink
    void FirstSampleHanded();                        // first sample of a page (for measuring)
    void StateChanged(CPageReader::EState state);
    void RateChanged(int nWordsPerMinute);
    void Failed(const QString& strWhy);              // synthesis or playback; never fatal
    // The first sample of a short message (Say) handed to the sink.
    void SayStarted(const QString& strText);
    // A sentence (or the rest of one after a jump or a new rate) was synthesised and queued.
    void SentenceSynthesised(int nFirstWord, int nWords, int nWordsPerMinute, qint64 nSamples);

private:
    bool IsReading() const;
    void SetState(EState eState);
    void Cancel();
    void Restart(int nWord);
    void SynthesiseNext();
    void Synthesise(const QString& strText, const QVector<int>& wordStarts);
    int SentenceStart(int nWord) const;
    int SentenceEnd(int nWord) const;
    void ReportFailure(const QString& strWhy);

    void OnSynthesised(quint64 nTicket, const CSpeechAudio& audio);
    void OnSynthesisFailed(quint64 nTicket, const QString& strWhy);
    void OnStreamStarted();
    void OnMarksReached(int nFirst, int nLast);
    void OnDrained();
    void OnInterrupted();
    void OnPlaybackFailed(const QString& strWhy);

    CSpeechPlayer* m_pPlayer = nullptr;
    CSpeechSynthesizer* m_pSynthesizer = nullptr; // lives on the speech thread
    // The ticket of the synthesis still wanted; older ones stop and are dropped.
    std::shared_ptr<std::atomic<quint64>> m_pWantedTicket;
    quint64 m_nTicket = 0;

    EState m_eState = EState::Idle;
    int m_nRate = kDefaultRate;
    QVector<CRecognisedWord> m_words;  // the page so far, in reading order
    QVector<int> m_queuedSpans;        // first words of the spans queued and not yet heard
    int m_nPosition = 0;               // the word heard last, where a restart begins
    int m_nNextWord = 0;               // the first word not yet synthesised
    int m_nSpanFirst = 0;              // the span being synthesised
    int m_nSpanLast = -1;
    bool m_bSynthesising = false;
    bool m_bEndOfPage = false;
    bool m_bFinished = false;          // the player was told that nothing follows
    bool m_bFirstSampleHanded = false;
    bool m_bSaying = false;
    QString m_strSaying;
};
