#include "PageReader.h"

#include "SpeechPlayer.h"
#include "SpeechSynthesizer.h"
#include "SpeechThread.h"

#include <QLoggingCategory>

#include <algorithm>

Q_LOGGING_CATEGORY(lcSpeech, "talwick.speech")

namespace {

// Sentences synthesised ahead of the one playing: enough that one is always ready, few
// enough that a jump or a new rate throws little away.
constexpr int kSpansAhead = 2;

// A rate step is about a tenth of the rate, and always at least one word a minute.
constexpr double kRateStep = 1.1;

} // namespace

CPageReader::CPageReader(const QString& strSink, QObject* pParent)
    : QObject(pParent), m_pWantedTicket(std::make_shared<std::atomic<quint64>>(0))
{
    qRegisterMetaType<CRecognisedBlock>();
    m_pPlayer = new CSpeechPlayer(strSink, this);
    connect(m_pPlayer, &CSpeechPlayer::StreamStarted, this, &CPageReader::OnStreamStarted);
    connect(m_pPlayer, &CSpeechPlayer::MarksReached, this, &CPageReader::OnMarksReached);
    connect(m_pPlayer, &CSpeechPlayer::Drained, this, &CPageReader::OnDrained);
    connect(m_pPlayer, &CSpeechPlayer::Interrupted, this, &CPageReader::OnInterrupted);
    connect(m_pPlayer, &CSpeechPlayer::Failed, this, &CPageReader::OnPlaybackFailed);

    m_pSynthesizer = new CSpeechSynthesizer(m_pWantedTicket);
    m_pSynthesizer->moveToThread(&CSpeechThread::Instance());
    connect(m_pSynthesizer, &CSpeechSynthesizer::Synthesised, this, &CPageReader::OnSynthesised);
    connect(m_pSynthesizer, &CSpeechSynthesizer::Failed, this, &CPageReader::OnSynthesisFailed);
}

CPageReader::~CPageReader()
{
    // A synthesis under way stops at its next block of samples; its result goes nowhere.
    m_pWantedTicket->store(++m_nTicket);
    disconnect(m_pSynthesizer, nullptr, this, nullptr);
    m_pSynthesizer->deleteLater();
}

bool CPageReader::IsReading() const
{
    return m_eState == EState::Speaking || m_eState == EState::Paused;
}

CPageReader::EState CPageReader::GetState() const
{
    return m_eState;
}

int CPageReader::GetRate() const
{
    return m_nRate;
}

void CPageReader::SetState(EState eState)
{
    if (eState == m_eState)
        return;
    m_eState = eState;
    emit StateChanged(eState);
}

// Forgets everything queued or being synthesised; the sound stops at once.
void CPageReader::Cancel()
{
    m_pWantedTicket->store(++m_nTicket);
    m_pPlayer->Flush();
    m_queuedSpans.clear();
    m_bSynthesising = false;
    m_bFinished = false;
    m_bSaying = false;
}

void CPageReader::Begin()
{
    Cancel();
    m_pPlayer->SetPaused(false);
    m_words.clear();
    m_nPosition = 0;
    m_nNextWord = 0;
    m_bEndOfPage = false;
    m_bFirstSampleHanded = false;
    SetState(EState::Waiting);
}

void CPageReader::AddBlock(const CRecognisedBlock& block)
{
    // Blocks of a page that was stopped may still come from the recogniser.
    if (m_eState == EState::Idle || m_bEndOfPage || block.words.isEmpty())
        return;
    m_words += block.words;
    m_words.last().bEndsSentence = true; // a sentence never runs on into the next block
    if (m_eState == EState::Waiting)
        SetState(EState::Speaking);
    SynthesiseNext();
}

void CPageReader::EndOfPage()
{
    if (m_eState == EState::Idle)
        return;
    m_bEndOfPage = true;
    if (m_eState == EState::Waiting) {
        Cancel();
        SetState(EState::Idle);
        return;
    }
    SynthesiseNext();
}

void CPageReader::TogglePause()
{
    if (!IsReading())
        return;
    const bool bPause = m_eState == EState::Speaking;
    m_pPlayer->SetPaused(bPause);
    SetState(bPause ? EState::Paused : EState::Speaking);
}

void CPageReader::Stop()
{
    Cancel();
    m_pPlayer->SetPaused(false);
    SetState(EState::Idle);
}

int CPageReader::SentenceStart(int nWord) const
{
    while (nWord > 0 && !m_words[nWord - 1].bEndsSentence)
        --nWord;
    return nWord;
}

int CPageReader::SentenceEnd(int nWord) const
{
    while (nWord < m_words.size() - 1 && !m_words[nWord].bEndsSentence)
        ++nWord;
    return nWord;
}

void CPageReader::NextSentence()
{
    if (!IsReading() || m_words.isEmpty())
        return;
    const int nNext = SentenceEnd(m_nPosition) + 1;
    if (nNext < m_words.size())
        Restart(nNext);
}

void CPageReader::PreviousSentence()
{
    if (!IsReading() || m_words.isEmpty())
        return;
    const int nStart = SentenceStart(m_nPosition);
    Restart(nStart > 0 ? SentenceStart(nStart - 1) : 0);
}

void CPageReader::Faster()
{
    SetRate(std::max(m_nRate + 1, static_cast<int>(m_nRate * kRateStep + 0.5)));
}

void CPageReader::Slower()
{
    SetRate(std::min(m_nRate - 1, static_cast<int>(m_nRate / kRateStep + 0.5)));
}

void CPageReader::SetRate(int nWordsPerMinute)
{
    const int nRate = std::clamp(nWordsPerMinute, kMinimumRate, kMaximumRate);
    if (nRate == m_nRate)
        return;
    m_nRate = nRate;
    emit RateChanged(nRate);
    // The word being heard is said again at the new rate, and the rest follows at it.
    if (IsReading() && !m_words.isEmpty())
        Restart(m_nPosition);
}

void CPageReader::Say(const QString& strText)
{
    if (m_eState != EState::Idle || strText.trimmed().isEmpty())
        return;
    Cancel();
    m_bSaying = true;
    m_strSaying = strText;
    Synthesise(strText, {});
}

// Drops what is queued and speaks on from word nWord, in the state the reader is in.
void CPageReader::Restart(int nWord)
{
    Cancel();
    m_nPosition = nWord;
    m_nNextWord = nWord;
    SynthesiseNext();
}

void CPageReader::SynthesiseNext()
{
    if (!IsReading() || m_bSynthesising || m_bFinished || m_queuedSpans.size() >= kSpansAhead)
        return;
    if (m_nNextWord >= m_words.size()) {
        if (m_bEndOfPage) {
            m_bFinished = true;
            m_pPlayer->Finish();
        }
        return;
    }
    m_nSpanFirst = m_nNextWord;
    m_nSpanLast = SentenceEnd(m_nNextWord);
    QString strText;
    QVector<int> wordStarts;
    int nCharacters = 0; // in code points, as the synthesiser counts them
    for (int i = m_nSpanFirst; i <= m_nSpanLast; ++i) {
        if (i > m_nSpanFirst) {
            strText += QLatin1Char(' ');
            ++nCharacters;
        }
        wordStarts.append(nCharacters);
        strText += m_words[i].strText;
        nCharacters += static_cast<int>(m_words[i].strText.toUcs4().size());
    }
    Synthesise(strText, wordStarts);
}

void CPageReader::Synthesise(const QString& strText, const QVector<int>& wordStarts)
{
    m_bSynthesising = true;
    const CSpeechRequest request{strText, wordStarts, m_nRate};
    QMetaObject::invokeMethod(
        m_pSynthesizer,
        [pSynthesizer = m_pSynthesizer, nTicket = m_nTicket, request] { pSynthesizer->Synthesise(nTicket, request); },
        Qt::QueuedConnection);
}

void CPageReader::OnSynthesised(quint64 nTicket, const CSpeechAudio& audio)
{
    if (nTicket != m_nTicket)
        return;
    m_bSynthesising = false;
    if (m_bSaying) {
        m_pPlayer->Queue(audio, 0);
        m_pPlayer->Finish();
        return;
    }
    // A span without a sample would never be reached, and the reading would stall on it.
    if (audio.GetSampleCount() > 0) {
        m_pPlayer->Queue(audio, m_nSpanFirst);
        m_queuedSpans.append(m_nSpanFirst);
    }
    m_nNextWord = m_nSpanLast + 1;
    emit SentenceSynthesised(m_nSpanFirst, m_nSpanLast - m_nSpanFirst + 1, m_nRate, audio.GetSampleCount());
    SynthesiseNext();
}

void CPageReader::OnSynthesisFailed(quint64 nTicket, const QString& strWhy)
{
    if (nTicket != m_nTicket)
        return;
    ReportFailure(strWhy);
    Stop();
}

void CPageReader::OnStreamStarted()
{
    if (m_bSaying) {
        emit SayStarted(m_strSaying);
    } else if (IsReading() && !m_bFirstSampleHanded) {
        m_bFirstSampleHanded = true;
        emit FirstSampleHanded();
    }
}

void CPageReader::OnMarksReached(int nFirst, int nLast)
{
    if (!IsReading() || nFirst < 0 || nLast >= m_words.size())
        return;
    m_nPosition = nLast;
    while (!m_queuedSpans.isEmpty() && m_queuedSpans.first() <= nLast)
        m_queuedSpans.removeFirst();
    // A receiver may stop, jump or change the rate at a word: the rest is then stale.
    const quint64 nTicket = m_nTicket;
    for (int i = nFirst; i <= nLast && nTicket == m_nTicket; ++i)
        emit WordStarted(m_words[i]);
    if (nTicket == m_nTicket)
        SynthesiseNext();
}

void CPageReader::OnDrained()
{
    if (m_bSaying) {
        m_bSaying = false;
        return;
    }
    if (IsReading() && m_bFinished)
        Stop();
}

void CPageReader::OnInterrupted()
{
    // The player goes on with a sink that keeps time; what it had queued is lost.
    if (m_bSaying)
        Cancel();
    else if (IsReading() && !m_words.isEmpty())
        Restart(m_nPosition);
}

void CPageReader::OnPlaybackFailed(const QString& strWhy)
{
    ReportFailure(strWhy);
    if (!m_pPlayer->IsWorking())
        Stop();
}

void CPageReader::ReportFailure(const QString& strWhy)
{
    qCWarning(lcSpeech).noquote() << strWhy;
    emit Failed(strWhy);
}
