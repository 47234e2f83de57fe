#pragma once

#include "AsfWriter.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>
#include <memory>

// A recording's file writer, from its creation for the next file to its finished file: ended
// without waiting (with a deadline), or finished at once when the pipeline stops or goes. The
// capture engine puts the writer into its pipeline. UI thread only.
class CRecorder
{
public:
    // playIfPaused lets a frozen pipeline play: a writer's end must travel through it.
    explicit CRecorder(std::function<void()> playIfPaused);
    ~CRecorder();
    CRecorder(const CRecorder&) = delete;
    CRecorder& operator=(const CRecorder&) = delete;

    // The path of the next recording; its file is this path followed by ".wmv", whatever the
    // path ends with.
    void SetBaseName(const QString& strPath) { m_strBasePath = strPath; }
    // The writer of the current or last recording; null before the first.
    CAsfWriter* GetWriter() const { return m_pWriter.get(); }
    // A writer for the next file in place of the last one; null, with the reason in
    // GetFailure, when its file cannot be created.
    CAsfWriter* CreateWriter();
    // Fits the writer's streams to a picture of that size and, when bAudio, sound.
    // CaptureNoWriter without a writer.
    int Configure(int nWidth, int nHeight, bool bAudio);
    // Forgets the writer (the pipeline went with it).
    void Reset() { m_pWriter.reset(); }

    // True while a recording's file is open (also while its end is on its way).
    bool IsRecording() const;
    // Finishes the file now; a waiting End call hears of it (bTornDown true).
    void Finish();
    // Ends the recording without waiting: onFinished(bOk, false) runs once the file is
    // complete, or after five seconds with what arrived until then. CaptureNoWriter (and no
    // call) without a running recording.
    int End(std::function<void(bool bOk, bool bTornDown)> onFinished);
    // Why the last recording could not start or failed; empty when it did not.
    QString GetFailure() const { return m_strFailure; }
    void SetFailure(const QString& strFailure) { m_strFailure = strFailure; }
    // Called when the writer fails while it records (a full disk).
    void SetWriterFailedHandler(std::function<void()> onFailed) { m_onWriterFailed = std::move(onFailed); }
    // Nobody hears of the recording's end or failure any more: its listeners are going.
    void ForgetListeners();
    // True when pMessage comes from the writer or one of its elements.
    bool IsWriterMessage(GstMessage* pMessage) const;

private:
    void OnWriterSettled();
    void Complete();

    std::function<void()> m_playIfPaused;
    std::unique_ptr<CAsfWriter> m_pWriter;
    QString m_strBasePath;
    QString m_strFailure;
    std::function<void(bool, bool)> m_onFinished;    // set while a recording's end is on its way
    std::function<void()> m_onWriterFailed;
    QTimer m_finishTimer;                            // forces the file closed when its end is late
    QObject m_notifier;                              // UI-thread target of the streaming threads
};
