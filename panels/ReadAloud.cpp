/*
 * Joins page recognition to the speaking reader. ReadOrPause copies a page, begins the reader and
 * then starts recognition; recognised blocks come back by signal, are collected in m_words and
 * handed to the reader, whose word signals move the mark on the picture. Reading lasts while
 * recognition runs or the reader is not idle, so Stop has to end both. With voicing on, the same
 * reader also speaks posted notices.
 */
#include "ReadAloud.h"

#include "CaptureEngine.h"
#include "MainWindowLink.h"
#include "UserNotice.h"
#include "UserSettings.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QSignalBlocker>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcReadAloud, "talwick.readaloud")

namespace {

// Shown and spoken: how the reading stands, in the user's language.
void TellState(const char* pszText)
{
    ReportState(lcReadAloud(), QCoreApplication::translate("Talwick", pszText));
}

} // namespace

CReadAloud::CReadAloud(CCaptureEngine& engine, const QString& strAudioSink, QObject* pParent)
    : QObject(pParent)
    , m_engine(engine)
    , m_reader(strAudioSink)
{
    connect(&m_recognition, &CPageRecognition::BlockRecognised, this, &CReadAloud::OnBlock);
    connect(&m_recognition, &CPageRecognition::Finished, this, &CReadAloud::OnRecognitionFinished);
    connect(&m_recognition, &CPageRecognition::Failed, this, [this](const QString& strWhy) {
        m_reader.Stop();
        OnFailed(QCoreApplication::translate("Talwick", "The page cannot be read: %1").arg(strWhy));
    });
    connect(&m_reader, &CPageReader::WordStarted, this, &CReadAloud::OnWordStarted);
    connect(&m_reader, &CPageReader::StateChanged, this, &CReadAloud::OnStateChanged);
    connect(&m_reader, &CPageReader::Failed, this, &CReadAloud::OnFailed);
    // Saving hangs on the reader's signal and not on the keys, so HandleKey only has to call
    // Faster or Slower.
    connect(&m_reader, &CPageReader::RateChanged, this, [this](int nWordsPerMinute) {
        KeepSettings();
        ReportState(lcReadAloud(),
                    QCoreApplication::translate("Talwick", "Speaking %1 words a minute").arg(nWordsPerMinute));
    });
}

void CReadAloud::ReadOrPause()
{
    // Recognition in progress already counts as reading, so a second press goes to TogglePause and
    // does not start the page over.
    if (IsReading()) {
        m_reader.TogglePause();
        return;
    }
    const QImage page = m_engine.GetFrames().CopyPageForReading();
    // Tested before anything is reset, so a failed attempt leaves the last page's words in place.
    if (page.isNull()) {
        ReportFailure(lcReadAloud(), QCoreApplication::translate("Talwick", "Nothing to read: no picture yet"));
        return;
    }
    m_words.clear();
    // Minus one makes the search in OnWordStarted begin at index 0.
    m_nSpoken = -1;
    m_pageSize = page.size();
    // Sent, like the reader's Begin, before recognition starts, so that both sides are ready for
    // the first block.
    emit PageStarted();
    m_reader.Begin();
    m_recognition.Start(page);
    TellState(QT_TRANSLATE_NOOP("Talwick", "Reading the page"));
}

bool CReadAloud::Stop()
{
    if (!IsReading())
        return false;
    m_recognition.Cancel();
    m_reader.Stop();
    ClearMark();
    TellState(QT_TRANSLATE_NOOP("Talwick", "Reading stopped"));
    return true;
}

bool CReadAloud::IsReading() const
{
    return m_recognition.IsRunning() || m_reader.GetState() != CPageReader::EState::Idle;
}

bool CReadAloud::HandleKey(const QKeyEvent& key)
{
    const Qt::KeyboardModifiers modifiers = key.modifiers() & ~Qt::KeypadModifier;
    const bool bPlain = modifiers == Qt::NoModifier;
    const bool bCtrl = modifiers == Qt::ControlModifier;
    switch (key.key()) {
    case Qt::Key_T:
        if (bPlain)
            ReadOrPause();
        else if (bCtrl)
            emit TextViewToggled();
        return bPlain || bCtrl;
    case Qt::Key_Escape:
        // Stop returns false when nothing is being read; Escape then stays free for the caller,
        // and the full-screen window leaves full screen on it.
        return bPlain && Stop();
    case Qt::Key_Right:
    case Qt::Key_Left:
        // Plain arrows are refused even while reading, which leaves them to panning.
        if (!bCtrl || !IsReading())
            return false;
        key.key() == Qt::Key_Right ? m_reader.NextSentence() : m_reader.PreviousSentence();
        return true;
    case Qt::Key_F8:
    case Qt::Key_F7:
        if (!bPlain)
            return false;
        key.key() == Qt::Key_F8 ? m_reader.Faster() : m_reader.Slower();
        return true;
    case Qt::Key_V:
        if (!bPlain)
            return false;
        SetVoicing(!m_bVoicing);
        return true;
    default:
        return false;
    }
}

void CReadAloud::SetVoicing(bool bOn)
{
    if (bOn == m_bVoicing)
        return;
    m_bVoicing = bOn;
    ListenForVoicing(bOn);
    KeepSettings();
    // Said after the switch: on, it is the first thing spoken; off, the screen still shows it.
    TellState(bOn ? QT_TRANSLATE_NOOP("Talwick", "Voicing on") : QT_TRANSLATE_NOOP("Talwick", "Voicing off"));
}

void CReadAloud::SetSavingText(bool bOn)
{
    // Unlike SetVoicing, this saves and tells the state even when it is unchanged.
    m_bSavingText = bOn;
    KeepSettings();
    TellState(bOn ? QT_TRANSLATE_NOOP("Talwick", "Snapshots are saved with their text")
                  : QT_TRANSLATE_NOOP("Talwick", "Snapshots are saved without their text"));
}

void CReadAloud::SetUserSettings(std::shared_ptr<CUserSettings> pSettings)
{
    m_pUserSettings = std::move(pSettings);
    // With null settings the current values stay, and KeepSettings does nothing from then on.
    if (!m_pUserSettings)
        return;
    const CReadingSettings kept = m_pUserSettings->GetReading();
    // A RateChanged signal during SetRate would run KeepSettings before the two flags below are
    // restored, storing their old values over the kept ones, and would announce the rate on
    // loading.
    const QSignalBlocker quiet(m_reader);
    if (kept.nRate > 0)
        m_reader.SetRate(kept.nRate);
    m_bVoicing = kept.bVoicing;
    // Called directly because SetVoicing would also save and announce the choice.
    ListenForVoicing(m_bVoicing);
    m_bSavingText = kept.bSaveText;
}

void CReadAloud::KeepSettings() const
{
    if (m_pUserSettings)
        m_pUserSettings->SetReading({m_reader.GetRate(), m_bVoicing, m_bSavingText});
}

void CReadAloud::OnBlock(const CRecognisedBlock& block)
{
    // Appended before the reader gets the block, because OnWordStarted looks up each spoken word
    // in this list.
    m_words += block.words;
    m_reader.AddBlock(block);
    emit BlockAdded(block);
}

void CReadAloud::OnRecognitionFinished()
{
    m_reader.EndOfPage();
    emit PageRecognised();
    if (m_words.isEmpty())
        TellState(QT_TRANSLATE_NOOP("Talwick", "No text found on the page"));
}

void CReadAloud::OnWordStarted(const CRecognisedWord& word)
{
    // The reader speaks the words in order, but may jump by sentences either way.
    int nFound = -1;
    // The search starts just after the last spoken word and wraps round, so of two equal entries
    // the next one ahead wins. With 5 words and m_nSpoken at 3 the order is 4, 0, 1, 2, 3. An
    // empty list skips the loop, so the modulo never divides by zero.
    for (int i = 0; i < m_words.size() && nFound < 0; ++i) {
        const int nIndex = (m_nSpoken + 1 + i) % m_words.size();
        if (m_words[nIndex].rcBox == word.rcBox && m_words[nIndex].strText == word.strText)
            nFound = nIndex;
    }
    if (nFound < 0 || m_pageSize.isEmpty())
        return;
    m_nSpoken = nFound;
    const QRectF box = word.rcBox;
    // The engine gets the box as fractions of the page: on a page 2000 wide, an x of 500 becomes
    // 0.25.
    m_engine.SetSpokenWord(QRectF(box.x() / m_pageSize.width(), box.y() / m_pageSize.height(),
                                  box.width() / m_pageSize.width(), box.height() / m_pageSize.height()));
    emit WordSpoken(nFound);
}

void CReadAloud::OnStateChanged(CPageReader::EState state)
{
    using EState = CPageReader::EState;
    if (state == EState::Paused)
        TellState(QT_TRANSLATE_NOOP("Talwick", "Reading paused"));
    else if (state == EState::Speaking && m_lastState == EState::Paused)
        TellState(QT_TRANSLATE_NOOP("Talwick", "Reading on"));
    else if (state == EState::Idle)
        ClearMark();
    // Updated last, since the test above needs the previous state to tell resuming from a first
    // start, which ReadOrPause has already announced.
    m_lastState = state;
}

void CReadAloud::OnFailed(const QString& strWhy)
{
    // Not voiced: a voice that failed would only fail again on its own failure.
    ListenForVoicing(false);
    ReportFailure(lcReadAloud(), strWhy);
    // Goes by m_bVoicing, which the pause in listening did not touch, so voicing comes back only
    // if it was on.
    ListenForVoicing(m_bVoicing);
}

void CReadAloud::ListenForVoicing(bool bListen)
{
    // Dropping the old connection first keeps a repeated call with true from having each notice
    // spoken twice.
    QObject::disconnect(m_voicing);
    if (bListen)
        m_voicing = connect(&CUserNotice::Instance(), &CUserNotice::Posted, this,
                            [this](const QString& strText) { m_reader.Say(strText); });
}

void CReadAloud::ClearMark()
{
    m_engine.SetSpokenWord(QRectF());
}

void ReadAloudOrPause()
{
    if (CMainWindowLink* pMain = GetMainWindow(); pMain && pMain->m_pReadAloud)
        pMain->m_pReadAloud->ReadOrPause();
}

bool HandleReadAloudKey(const QKeyEvent& key)
{
    CMainWindowLink* pMain = GetMainWindow();
    return pMain && pMain->m_pReadAloud && pMain->m_pReadAloud->HandleKey(key);
}
