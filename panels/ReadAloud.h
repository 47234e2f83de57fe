#pragma once

#include "PageReader.h"
#include "PageRecognition.h"
#include "RecognisedText.h"

#include <QObject>
#include <memory>
#include <QString>
#include <QVector>

class CCaptureEngine;
class CUserSettings;
class QKeyEvent;

// Reads the page under the camera aloud: the newest frame is recognised on a worker and
// spoken block by block as the blocks come, the word being spoken marked on the picture.
// One key reads, pauses and resumes; the reader's other keys move by sentences, change the
// rate and stop. Every change of state is shown and spoken (through the notice hub), every
// failure too. UI thread only.
class CReadAloud : public QObject
{
    Q_OBJECT
public:
    // strAudioSink: the GStreamer sink the speech plays through.
    explicit CReadAloud(CCaptureEngine& engine, const QString& strAudioSink = QStringLiteral("autoaudiosink"),
                        QObject* pParent = nullptr);

    // Reads the page when nothing is being read; else pauses, or resumes where it paused.
    void ReadOrPause();
    // Loads the recognition engine on its worker now, so that the first read is quick.
    void PrepareReading() { m_recognition.Prepare(); }
    // Stops reading (and recognising); false when nothing was being read.
    bool Stop();
    bool IsReading() const;
    // The keys of reading aloud; true when key was one of them.
    bool HandleKey(const QKeyEvent& key);

    // Voicing: the program's own state changes and failures are spoken too.
    void SetVoicing(bool bOn);
    bool IsVoicing() const { return m_bVoicing; }
    // Every snapshot gets the text of its page beside it, as a .txt file of the same name.
    void SetSavingText(bool bOn);
    bool IsSavingText() const { return m_bSavingText; }
    // Where the rate, voicing and the snapshots' text are kept for the user: taken from there
    // now, without a word, and every change kept from then on.
    void SetUserSettings(std::shared_ptr<CUserSettings> pSettings);

    // The words of the page being read, in reading order, as far as they are recognised.
    const QVector<CRecognisedWord>& GetWords() const { return m_words; }
    // The index in GetWords() of the word last spoken; -1 before the first.
    int GetSpokenIndex() const { return m_nSpoken; }
    CPageReader& GetReader() { return m_reader; }

signals:
    // A new page is being read: the words so far are forgotten.
    void PageStarted();
    // The next block of the page was recognised (GetWords() has its words now too).
    void BlockAdded(const CRecognisedBlock& block);
    // The whole page is recognised (its last block added).
    void PageRecognised();
    // The word at nIndex of GetWords() is being spoken.
    void WordSpoken(int nIndex);
    // The text view is asked for (Ctrl+T).
    void TextViewToggled();

private:
    void OnBlock(const CRecognisedBlock& block);
    void OnRecognitionFinished();
    void OnWordStarted(const CRecognisedWord& word);
    void OnStateChanged(CPageReader::EState state);
    void OnFailed(const QString& strWhy);
    void ClearMark();
    // Speaks what the notice hub shows while bListen.
    void ListenForVoicing(bool bListen);
    void KeepSettings() const;

    CCaptureEngine& m_engine;
    CPageRecognition m_recognition;
    CPageReader m_reader;
    QVector<CRecognisedWord> m_words;
    QSize m_pageSize;          // the recognised picture's, for the word marks' shares
    int m_nSpoken = -1;        // index of the word last spoken
    CPageReader::EState m_lastState = CPageReader::EState::Idle;
    bool m_bVoicing = false;
    bool m_bSavingText = false;
    std::shared_ptr<CUserSettings> m_pUserSettings;
    QMetaObject::Connection m_voicing;
};

// The main window's reader, from the panels and the full-screen windows; nothing happens
// without a main window.
void ReadAloudOrPause();
bool HandleReadAloudKey(const QKeyEvent& key);
