/*
 * Runs one recording at a time, from creating its writer to closing it. After CreateWriter and
 * Configure, Finish ends it before returning, while End returns at once and Complete ends it
 * later, woken by the writer settling or by the timer. A filled m_onFinished marks an end in
 * progress; it is emptied before it is called, so a listener hears of its end once.
 */
#include "Recorder.h"

#include "CaptureResult.h"

#include <QCoreApplication>

#include <utility>

namespace
{
constexpr const char* RecordExtension = ".wmv";
// How long the end of a recording may take to reach the file before it is closed anyway: the
// encoder's backlog is at most half a second of frames.
constexpr int RecordEndTimeout = 5000;
constexpr int RecordFramesPerSecond = 30;
constexpr int RecordBitRate = 0x80000;             // 524288 bits per second
}

CRecorder::CRecorder(std::function<void()> playIfPaused)
    : m_playIfPaused(std::move(playIfPaused))
{
    m_finishTimer.setSingleShot(true);
    m_finishTimer.setInterval(RecordEndTimeout);
    QObject::connect(&m_finishTimer, &QTimer::timeout, &m_notifier, [this] { Complete(); });
}

CRecorder::~CRecorder() = default;

void CRecorder::ForgetListeners()
{
    m_onFinished = {};
    m_onWriterFailed = {};
}

CAsfWriter* CRecorder::CreateWriter()
{
    m_pWriter.reset();
    m_strFailure.clear();
    m_pWriter = CAsfWriter::Create(m_strBasePath + RecordExtension, &m_strFailure);
    if (m_pWriter)
    {
        m_pWriter->SetOnSettled([this] {
            // Queued, so that OnWriterSettled runs from m_notifier's event loop and does not call
            // back into the writer from inside the writer's own callback.
            QMetaObject::invokeMethod(&m_notifier, [this] { OnWriterSettled(); }, Qt::QueuedConnection);
        });
    }
    return m_pWriter.get();
}

int CRecorder::Configure(int nWidth, int nHeight, bool bAudio)
{
    if (!m_pWriter)
        return CaptureNoWriter;
    const int nResult = m_pWriter->Configure(nWidth, nHeight, RecordFramesPerSecond, RecordBitRate, bAudio);
    if (nResult == CaptureNoEncoder)
        m_strFailure = QCoreApplication::translate("Talwick", "the video or sound encoder is not installed");
    return nResult;
}

bool CRecorder::IsRecording() const
{
    // A finished writer is kept until the next CreateWriter, so having one does not by itself mean
    // recording.
    return m_pWriter && !m_pWriter->IsFinished();
}

void CRecorder::Finish()
{
    if (!IsRecording())
        return;
    if (m_playIfPaused)
        m_playIfPaused();
    const bool bOk = m_pWriter->Finish();
    if (!bOk)
        m_strFailure = m_pWriter->GetFailure();
    m_finishTimer.stop();
    // Answers an End that is still waiting; a Complete already queued then finds nothing to do.
    // The second argument is true here and false from Complete.
    if (std::function<void(bool, bool)> onFinished = std::exchange(m_onFinished, {}))
        onFinished(bOk, true);
}

int CRecorder::End(std::function<void(bool, bool)> onFinished)
{
    // A second End is refused while the first waits, or it would replace the first one's listener.
    if (!IsRecording() || m_onFinished)
        return CaptureNoWriter;
    m_onFinished = std::move(onFinished);
    if (m_playIfPaused)
        m_playIfPaused();
    m_pWriter->BeginFinish();
    m_finishTimer.start();
    // The writer may have settled before the finish began. Complete is queued so that onFinished
    // does not run before End returns; if the settled callback brings a second Complete, its
    // checks stop it.
    if (m_pWriter->IsSettled())
        QMetaObject::invokeMethod(&m_notifier, [this] { Complete(); }, Qt::QueuedConnection);
    return CaptureOk;
}

void CRecorder::OnWriterSettled()
{
    if (!IsRecording())
        return;
    // A writer that settles without having been asked to finish is reported as failed.
    if (m_pWriter->IsFinishing())
        Complete();
    else if (m_onWriterFailed)
        m_onWriterFailed();
}

void CRecorder::Complete()
{
    m_finishTimer.stop();
    if (!IsRecording() || !m_onFinished)
        return;
    const bool bOk = m_pWriter->CompleteFinish();
    if (!bOk)
        m_strFailure = m_pWriter->GetFailure();
    std::exchange(m_onFinished, {})(bOk, false);
}

bool CRecorder::IsWriterMessage(GstMessage* pMessage) const
{
    if (!m_pWriter)
        return false;
    GstObject* pSource = GST_MESSAGE_SRC(pMessage);
    GstObject* pWriter = GST_OBJECT(m_pWriter->GetElement());
    // A message names the element that posted it, which may lie inside the writer's element, so
    // ancestors are checked too.
    return pSource == pWriter || gst_object_has_as_ancestor(pSource, pWriter);
}
