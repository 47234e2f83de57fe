#pragma once

#include "SpeechRequest.h"

#include <gst/gst.h>

#include <QObject>
#include <QString>

#include <memory>

// Plays synthesised speech through one GStreamer pipeline kept for its reader:
// appsrc (time format, timestamped) -> audioconvert -> audioresample -> the sink.
//
// A word is reached when the buffer that starts with its first sample leaves appsrc: nothing
// queues between appsrc and the sink, so that is the moment the sample is handed to the sink,
// and a sink that plays in time (sync) takes the buffers at speaking pace. The buffers are cut
// at every word start and are short, so the highlight is never more than a buffer ahead.
//
// When the sink cannot be made or fails while playing, Failed says why, once, and the player
// goes on with a fake sink that keeps time, so that the words still move at speaking pace.
class CSpeechPlayer : public QObject
{
    Q_OBJECT

public:
    explicit CSpeechPlayer(const QString& strSink, QObject* pParent = nullptr);
    ~CSpeechPlayer() override; // silent at once

    // Queues audio after what is queued; its words are marks nFirstMark, nFirstMark + 1, ...
    void Queue(const CSpeechAudio& audio, int nFirstMark);
    // Nothing more follows: Drained once what is queued has played.
    void Finish();
    // Drops what is queued and stops the sound at once; no signal of it follows.
    void Flush();
    void SetPaused(bool bPaused);
    // False when not even the fake sink could be made (GStreamer's base plug-ins are missing).
    bool IsWorking() const;

signals:
    void StreamStarted();                    // the first buffer after a start or flush handed
    void MarksReached(int nFirst, int nLast); // the buffer starting with these marks handed
    void Drained();
    void Interrupted();                      // the sink failed; what was queued is lost
    void Failed(const QString& strWhy);

private:
    struct CLink;

    bool BuildWith(const QString& strSink, QString* pWhy);
    bool Build(GstElement* pSink, QString* pWhy);
    void SetSampleRate(int nSampleRate);
    void OnMessage(GstMessage* pMessage);
    void ReportOnce(const QString& strWhy);
    void CheckForSilentSink();

    std::shared_ptr<CLink> m_pLink;
    std::unique_ptr<GstElement, void (*)(gpointer)> m_pPipeline{nullptr, gst_object_unref};
    GstElement* m_pSource = nullptr; // owned by the pipeline
    QString m_strSink;
    QString m_strLastWarning;
    int m_nSampleRate = 0;
    GstClockTime m_nNextTime = 0;
    bool m_bRunning = false;
    bool m_bPaused = false;
    bool m_bFailed = false;
    bool m_bOnFallback = false;
};
