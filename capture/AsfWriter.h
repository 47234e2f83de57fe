#pragma once

#include "GstOwners.h"

#include <QString>

#include <functional>
#include <initializer_list>
#include <memory>

struct CAsfWriterState;

// The file writer of a recording: a bin "File Writer" that encodes the camera's frames (input
// pad "video") and, when configured with sound, the microphone's (input pad "audio") into an
// ASF file: WMV 8 video, WMA 2 sound. The file is written as "<path>.part" and gets its own
// name only once its end was written completely, so that an interrupted or failed recording
// never looks like a finished one. The part file is locked (flock) while the writer lives, so
// that a recovery of interrupted recordings leaves it alone. No file is ever replaced: where
// "<path>.part" or the path is taken, the first free numbered name is used ("name-2.wmv").
// Used on the UI thread; the bin streams on GStreamer's.
class CAsfWriter
{
public:
    // A writer of the file strPath (its part file created at once, empty). Null when it cannot be
    // created there (missing or read-only folder, a path below a regular file …) or the
    // muxer or file sink is not installed.
    // pstrReason, when given, receives why the file cannot be created.
    static std::unique_ptr<CAsfWriter> Create(const QString& strPath, QString* pstrReason = nullptr);
    // Finishes the file when that was not done yet.
    ~CAsfWriter();
    CAsfWriter(const CAsfWriter&) = delete;
    CAsfWriter& operator=(const CAsfWriter&) = delete;

    // The bin to put into the pipeline and link the sources to.
    GstElement* GetElement() const { return m_pBin.get(); }

    // Adds the streams: video at nWidth x nHeight (any size when not positive) and
    // nFramesPerSecond, encoded at nBitRate bits per second within a buffer window of five
    // seconds; sound only when bAudio. Once per writer. CaptureOk; CaptureNoEncoder when an
    // element of a stream is not installed, CaptureLinkFailed when the streams do not fit
    // together.
    int Configure(int nWidth, int nHeight, int nFramesPerSecond, int nBitRate, bool bAudio);

    // For the pipeline's bus handler, called on the posting thread with each error: an error
    // of an element of the writer (a full disk, an encoder failing) fails the recording. From
    // then on the writer drops what reaches it, so that the sources and the preview run on.
    std::function<void(GstMessage*)> GetErrorWatch() const;

    // Called on the posting (streaming) thread once the end of the recording reached the file
    // or an element of the writer failed; it must only hand work to the UI thread.
    void SetOnSettled(std::function<void()> onSettled);

    // Starts the end of the recording without waiting: closes both inputs with end-of-stream;
    // from then on nothing more reaches the file. Must be called while the pipeline plays (or
    // before it ever did).
    void BeginFinish();
    // True once the end reached the file or the writer failed: CompleteFinish will not lose
    // anything then.
    bool IsSettled() const;
    // Closes the file and gives it its name, or the first free numbered one when a file has
    // that name; does not wait. A failed recording, or one without a single frame, is removed;
    // one whose end has not arrived is left as its part file. True when the file got its
    // name; later calls return the first result.
    bool CompleteFinish();
    // BeginFinish, a wait (a few seconds at most) until the end reached the file, then
    // CompleteFinish: for the pipeline's tear-down, where nothing is left to wait for it.
    bool Finish();
    bool IsFinishing() const { return m_bFinishing; }
    bool IsFinished() const { return m_bFinished; }
    // Why the recording failed: the writer's error, or that no frame arrived or its end did
    // not; empty while nothing failed.
    QString GetFailure() const;

    // The recording's file: the path asked for, and after a successful Finish the name the
    // file got.
    const QString& GetPath() const { return m_strPath; }

private:
    CAsfWriter(const QString& strPath, const QString& strPart, int nPartLock, CGstElementPtr pBin,
               GstElement* pMuxer, GstElement* pFileSink);
    bool AddInput(const char* padName, std::initializer_list<GstElement*> chain);
    void EndInput(const char* padName);
    bool Publish();

    QString m_strPath;
    const QString m_strPart;
    int m_nPartLock;            // descriptor that holds the part file's lock
    CGstElementPtr m_pBin;
    GstElement* m_pMuxer;       // inside the bin
    GstElement* m_pFileSink;    // inside the bin
    std::shared_ptr<CAsfWriterState> m_pState;    // shared with the streaming threads
    bool m_bConfigured = false;
    bool m_bFinishing = false;
    bool m_bFinished = false;
    bool m_bPublished = false;
};
