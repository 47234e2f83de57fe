#include "AsfWriter.h"

#include "AsfPacketLengths.h"
#include "CaptureResult.h"
#include "FreeFileName.h"
#include "GLibOwners.h"
#include "GstErrorText.h"

#include <QCoreApplication>
#include <QFile>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <mutex>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace
{
constexpr const char* PartSuffix = ".part";
constexpr const char* VideoInput = "video";
constexpr const char* AudioInput = "audio";

constexpr int BufferWindowMilliseconds = 5000;
// Frames waiting for the encoder: half a second at 30 per second; beyond that the oldest go,
// so that a slow encoder never holds up the camera and the picture.
constexpr guint VideoQueueFrames = 15;
constexpr guint64 AudioQueueTime = 2 * GST_SECOND;
constexpr int LeakOldest = 2;    // the queues' "leaky" value "downstream"
// How long the end of a recording may take to reach the file: the encoder's backlog is at
// most the video queue.
constexpr auto EndTimeout = std::chrono::seconds(5);
}

// What the streaming threads share with the writer; it lives as long as the last probe or
// watch that holds it.
struct CAsfWriterState
{
    explicit CAsfWriterState(GstElement* pWriterBin) : pBin(pWriterBin) {}

    GstElement* const pBin;               // identity only: tells the writer's errors apart
    std::atomic<bool> bClosed{false};     // ended or failed: the inputs drop what arrives
    std::atomic<long> nFrames{0};         // video frames encoded
    std::mutex lock;
    std::condition_variable changed;
    bool bFailed = false;                 // an element of the writer posted an error
    bool bWritten = false;                // the end of the stream reached the file sink
    QString strError;                     // the reason of that error
    std::function<void()> onSettled;      // told once bWritten or bFailed became true

    // Called without the lock held; tells the waiting UI thread and the watcher.
    void Settled()
    {
        changed.notify_all();
        std::function<void()> notify;
        {
            const std::lock_guard<std::mutex> guard(lock);
            notify = onSettled;
        }
        if (notify)
            notify();
    }
};

namespace
{
using CStatePtr = std::shared_ptr<CAsfWriterState>;

CAsfWriterState& StateOf(gpointer pData)
{
    return **static_cast<CStatePtr*>(pData);
}

void AddProbe(GstPad* pPad, GstPadProbeType mask, GstPadProbeCallback callback, const CStatePtr& pState)
{
    gst_pad_add_probe(pPad, mask, callback, new CStatePtr(pState),
                      [](gpointer pData) { delete static_cast<CStatePtr*>(pData); });
}

GstPadProbeReturn DropWhenClosed(GstPad*, GstPadProbeInfo*, gpointer pData)
{
    return StateOf(pData).bClosed.load() ? GST_PAD_PROBE_DROP : GST_PAD_PROBE_OK;
}

GstPadProbeReturn CountFrame(GstPad*, GstPadProbeInfo*, gpointer pData)
{
    ++StateOf(pData).nFrames;
    return GST_PAD_PROBE_OK;
}

GstPadProbeReturn NoteTheEnd(GstPad*, GstPadProbeInfo* pInfo, gpointer pData)
{
    if (GST_EVENT_TYPE(GST_PAD_PROBE_INFO_EVENT(pInfo)) == GST_EVENT_EOS)
    {
        CAsfWriterState& state = StateOf(pData);
        {
            const std::lock_guard<std::mutex> guard(state.lock);
            state.bWritten = true;
        }
        state.Settled();
    }
    return GST_PAD_PROBE_OK;
}

// The muxer writes time stamps as they come, but the video encoder shifts its stamps by a
// thousand hours (keeping decoding times positive) and says so only in its segment. Behind
// each encoder the stamps become running time, in a plain segment of their own, so that both
// streams start together at the start of the recording.
GstPadProbeReturn ToRunningTime(GstPad*, GstPadProbeInfo* pInfo, gpointer pData)
{
    auto* pSegment = static_cast<GstSegment*>(pData);
    if (GST_PAD_PROBE_INFO_TYPE(pInfo) & GST_PAD_PROBE_TYPE_EVENT_DOWNSTREAM)
    {
        GstEvent* pEvent = GST_PAD_PROBE_INFO_EVENT(pInfo);
        if (GST_EVENT_TYPE(pEvent) != GST_EVENT_SEGMENT)
            return GST_PAD_PROBE_OK;
        gst_event_copy_segment(pEvent, pSegment);
        GstSegment running;
        gst_segment_init(&running, GST_FORMAT_TIME);
        GstEvent* pRunning = gst_event_new_segment(&running);
        gst_event_set_seqnum(pRunning, gst_event_get_seqnum(pEvent));
        gst_event_unref(pEvent);
        GST_PAD_PROBE_INFO_DATA(pInfo) = pRunning;
        return GST_PAD_PROBE_OK;
    }
    GstBuffer* pBuffer = gst_buffer_make_writable(GST_PAD_PROBE_INFO_BUFFER(pInfo));
    GST_BUFFER_PTS(pBuffer) = gst_segment_to_running_time(pSegment, GST_FORMAT_TIME, GST_BUFFER_PTS(pBuffer));
    GST_BUFFER_DTS(pBuffer) = gst_segment_to_running_time(pSegment, GST_FORMAT_TIME, GST_BUFFER_DTS(pBuffer));
    GST_PAD_PROBE_INFO_DATA(pInfo) = pBuffer;
    return GST_PAD_PROBE_OK;
}

QByteArray FileName(const QString& strPath)
{
    return QFile::encodeName(strPath);
}

// Creates the part file of strPath, "<path>.part" or a numbered one when that is taken (a
// recording interrupted earlier that is still to be recovered), and locks it; its descriptor,
// or -1.
int CreatePartFile(const QString& strPath, QString& strPart)
{
    const auto [stem, extension] = SplitExtension(FileName(strPath).toStdString());
    std::string part;
    const int nFd = CreateWithFreeName(stem, extension + PartSuffix, O_WRONLY | O_CLOEXEC, 0666, part);
    if (nFd < 0)
        return -1;
    // Nobody else can hold the lock of a new file.
    flock(nFd, LOCK_EX | LOCK_NB);
    strPart = QFile::decodeName(QByteArray::fromStdString(part));
    return nFd;
}
}

CAsfWriter::CAsfWriter(const QString& strPath, const QString& strPart, int nPartLock, CGstElementPtr pBin,
                       GstElement* pMuxer, GstElement* pFileSink)
    : m_strPath(strPath), m_strPart(strPart), m_nPartLock(nPartLock), m_pBin(std::move(pBin)), m_pMuxer(pMuxer),
      m_pFileSink(pFileSink),
      m_pState(std::make_shared<CAsfWriterState>(m_pBin.get()))
{
    const CGstObjectPtr<GstPad> pFileInput(gst_element_get_static_pad(m_pFileSink, "sink"));
    AddProbe(pFileInput.get(), GST_PAD_PROBE_TYPE_EVENT_DOWNSTREAM, NoteTheEnd, m_pState);
}

std::unique_ptr<CAsfWriter> CAsfWriter::Create(const QString& strPath, QString* pstrReason)
{
    // Known now rather than when the pipeline starts: a file that cannot be created is no
    // recording.
    QString strPart;
    const int nPartLock = CreatePartFile(strPath, strPart);
    if (nPartLock < 0)
    {
        if (pstrReason)
            *pstrReason = QString::fromLocal8Bit(std::strerror(errno));
        return nullptr;
    }

    CGstElementPtr pBin = OwnGstObject(gst_bin_new("File Writer"));
    CGstElementPtr pMuxer = MakeElement("asfmux", "Muxer");
    CGstElementPtr pFileSink = MakeElement("filesink", "File Sink");
    if (!pMuxer || !pFileSink)
    {
        QFile::remove(strPart);
        close(nPartLock);
        if (pstrReason)
            *pstrReason = QCoreApplication::translate("Talwick", "the ASF muxer or file sink is not installed");
        return nullptr;
    }
    // The muxer writes the index and then the header again at the start: the file must be
    // seekable, which it is, and written in full, which only an end of stream makes it.
    g_object_set(pFileSink.get(), "location", FileName(strPart).constData(), nullptr);
    gst_bin_add_many(GST_BIN(pBin.get()), pMuxer.get(), pFileSink.get(), nullptr);
    gst_element_link(pMuxer.get(), pFileSink.get());
    // The bin holds the two from here on.
    return std::unique_ptr<CAsfWriter>(
        new CAsfWriter(strPath, strPart, nPartLock, std::move(pBin), pMuxer.get(), pFileSink.get()));
}

CAsfWriter::~CAsfWriter()
{
    Finish();
}

bool CAsfWriter::AddInput(const char* padName, std::initializer_list<GstElement*> chain)
{
    for (GstElement* pElement : chain)
    {
        if (!gst_bin_add(GST_BIN(m_pBin.get()), pElement))
            return false;
    }
    GstElement* pPrevious = nullptr;
    for (GstElement* pElement : chain)
    {
        if (pPrevious && !gst_element_link(pPrevious, pElement))
            return false;
        pPrevious = pElement;
    }
    // The last stage (an encoder) gets a muxer input of its kind.
    if (!gst_element_link(pPrevious, m_pMuxer))
        return false;
    const CGstObjectPtr<GstPad> pEncoded(gst_element_get_static_pad(pPrevious, "src"));
    GstSegment* pSegment = gst_segment_new();
    gst_segment_init(pSegment, GST_FORMAT_TIME);
    gst_pad_add_probe(pEncoded.get(),
                      static_cast<GstPadProbeType>(GST_PAD_PROBE_TYPE_BUFFER | GST_PAD_PROBE_TYPE_EVENT_DOWNSTREAM),
                      ToRunningTime, pSegment, reinterpret_cast<GDestroyNotify>(gst_segment_free));
    const CGstObjectPtr<GstPad> pFirst(gst_element_get_static_pad(*chain.begin(), "sink"));
    GstPad* pInput = gst_ghost_pad_new(padName, pFirst.get());
    if (!pInput || !gst_element_add_pad(m_pBin.get(), pInput))
        return false;
    AddProbe(pInput, GST_PAD_PROBE_TYPE_BUFFER, DropWhenClosed, m_pState);
    return true;
}

int CAsfWriter::Configure(int nWidth, int nHeight, int nFramesPerSecond, int nBitRate, bool bAudio)
{
    if (m_bConfigured)
        return CaptureFailed;
    m_bConfigured = true;

    const CGstElementPtr pQueue = MakeElement("queue", "Video Queue");
    const CGstElementPtr pConverter = MakeElement("videoconvert", "Video Converter");
    const CGstElementPtr pRate = MakeElement("videorate", "Video Rate");
    const CGstElementPtr pFormat = MakeElement("capsfilter", "Video Format");
    const CGstElementPtr pEncoder = MakeElement("avenc_wmv2", "Video Encoder");
    if (!pQueue || !pConverter || !pRate || !pFormat || !pEncoder)
        return CaptureNoEncoder;
    g_object_set(pQueue.get(), "leaky", LeakOldest, "max-size-buffers", VideoQueueFrames, "max-size-bytes", 0u,
                 "max-size-time", guint64(0), nullptr);
    // A live camera's first frame starts the video: no copies of it for the time before.
    g_object_set(pRate.get(), "skip-to-first", TRUE, nullptr);
    const CGstCapsPtr pCaps(gst_caps_new_simple("video/x-raw", "format", G_TYPE_STRING, "I420", nullptr));
    if (nWidth > 0 && nHeight > 0)
        gst_caps_set_simple(pCaps.get(), "width", G_TYPE_INT, nWidth, "height", G_TYPE_INT, nHeight, nullptr);
    if (nFramesPerSecond > 0)
        gst_caps_set_simple(pCaps.get(), "framerate", GST_TYPE_FRACTION, nFramesPerSecond, 1, nullptr);
    g_object_set(pFormat.get(), "caps", pCaps.get(), nullptr);
    // The buffer window is the encoder's rate-control buffer: never more than the bit rate
    // over any five seconds. The encoder takes such a buffer only with its peak rate. One key
    // frame a window: at the encoder's own twelve frames, key frames alone overran the rate.
    const gint nBufferBits = static_cast<gint>(static_cast<gint64>(nBitRate) * BufferWindowMilliseconds / 1000);
    const gint nKeyFrameInterval = std::max(1, nFramesPerSecond * BufferWindowMilliseconds / 1000);
    g_object_set(pEncoder.get(), "bitrate", nBitRate, "maxrate", static_cast<gint64>(nBitRate), "bufsize",
                 nBufferBits, "gop-size", nKeyFrameInterval, nullptr);
    g_object_set(m_pMuxer, "preroll", static_cast<guint64>(BufferWindowMilliseconds), nullptr);
    if (!AddInput(VideoInput, {pQueue.get(), pConverter.get(), pRate.get(), pFormat.get(), pEncoder.get()}))
        return CaptureLinkFailed;
    const CGstObjectPtr<GstPad> pEncoded(gst_element_get_static_pad(pEncoder.get(), "src"));
    AddProbe(pEncoded.get(), GST_PAD_PROBE_TYPE_BUFFER, CountFrame, m_pState);
    if (!bAudio)
        return CaptureOk;

    const CGstElementPtr pAudioQueue = MakeElement("queue", "Audio Queue");
    const CGstElementPtr pAudioConverter = MakeElement("audioconvert", "Audio Converter");
    const CGstElementPtr pResampler = MakeElement("audioresample", "Audio Resampler");
    const CGstElementPtr pAudioEncoder = MakeElement("avenc_wmav2", "Audio Encoder");
    if (!pAudioQueue || !pAudioConverter || !pResampler || !pAudioEncoder)
        return CaptureNoEncoder;
    g_object_set(pAudioQueue.get(), "leaky", LeakOldest, "max-size-buffers", 0u, "max-size-bytes", 0u, "max-size-time",
                 AudioQueueTime, nullptr);
    if (!AddInput(AudioInput, {pAudioQueue.get(), pAudioConverter.get(), pResampler.get(), pAudioEncoder.get()}))
        return CaptureLinkFailed;
    return CaptureOk;
}

std::function<void(GstMessage*)> CAsfWriter::GetErrorWatch() const
{
    return [pState = m_pState](GstMessage* pMessage) {
        GstObject* pSource = GST_MESSAGE_SRC(pMessage);
        GstObject* pWriter = GST_OBJECT(pState->pBin);
        if (GST_MESSAGE_TYPE(pMessage) != GST_MESSAGE_ERROR
            || (pSource != pWriter && !gst_object_has_as_ancestor(pSource, pWriter)))
            return;
        // Dropping from now on keeps the failure from flowing back to the camera.
        pState->bClosed = true;
        const QString strError = GstErrorText(pMessage);
        {
            const std::lock_guard<std::mutex> guard(pState->lock);
            if (!pState->bFailed)
                pState->strError = strError;
            pState->bFailed = true;
        }
        pState->Settled();
    };
}

void CAsfWriter::SetOnSettled(std::function<void()> onSettled)
{
    const std::lock_guard<std::mutex> guard(m_pState->lock);
    m_pState->onSettled = std::move(onSettled);
}

bool CAsfWriter::IsSettled() const
{
    const std::lock_guard<std::mutex> guard(m_pState->lock);
    return m_pState->bWritten || m_pState->bFailed;
}

QString CAsfWriter::GetFailure() const
{
    const std::lock_guard<std::mutex> guard(m_pState->lock);
    if (m_pState->bFailed)
        return m_pState->strError;
    if (m_bFinished && m_pState->nFrames.load() == 0)
        return QCoreApplication::translate("Talwick", "no picture reached the file");
    if (m_bFinished && !m_pState->bWritten)
        return QCoreApplication::translate("Talwick", "the end of the recording did not reach the file in time");
    return {};
}

void CAsfWriter::EndInput(const char* padName)
{
    // Straight into the first stage behind the input, so that the end does not depend on the
    // source: a camera that died sends nothing more.
    const CGstObjectPtr<GstPad> pInput(gst_element_get_static_pad(m_pBin.get(), padName));
    const CGstObjectPtr<GstPad> pFirst(pInput ? gst_ghost_pad_get_target(GST_GHOST_PAD(pInput.get())) : nullptr);
    if (pFirst)
        gst_pad_send_event(pFirst.get(), gst_event_new_eos());
}

void CAsfWriter::BeginFinish()
{
    if (m_bFinishing)
        return;
    m_bFinishing = true;
    m_pState->bClosed = true;
    GstState current = GST_STATE_NULL;
    gst_element_get_state(m_pBin.get(), &current, nullptr, 0);
    if (current >= GST_STATE_PAUSED)
    {
        EndInput(VideoInput);
        EndInput(AudioInput);
    }
    else
    {
        // Nothing streams: no end will travel, the file can close at once.
        {
            const std::lock_guard<std::mutex> guard(m_pState->lock);
            m_pState->bWritten = true;
        }
        m_pState->Settled();
    }
}

bool CAsfWriter::Finish()
{
    if (m_bFinished)
        return m_bPublished;
    BeginFinish();
    {
        std::unique_lock<std::mutex> guard(m_pState->lock);
        m_pState->changed.wait_for(guard, EndTimeout, [this] { return m_pState->bWritten || m_pState->bFailed; });
    }
    return CompleteFinish();
}

bool CAsfWriter::CompleteFinish()
{
    if (m_bFinished)
        return m_bPublished;
    BeginFinish();
    m_bFinished = true;
    SetOnSettled({});
    // The file closes with its sink, which stays closed whatever the pipeline does next.
    gst_element_set_locked_state(m_pFileSink, TRUE);
    gst_element_set_state(m_pFileSink, GST_STATE_NULL);
    m_bPublished = Publish();
    // A part file left now is what a recovery finds.
    close(m_nPartLock);
    m_nPartLock = -1;
    return m_bPublished;
}

bool CAsfWriter::Publish()
{
    const QString& strPart = m_strPart;
    bool bWritten = false;
    bool bFailed = false;
    {
        const std::lock_guard<std::mutex> guard(m_pState->lock);
        bWritten = m_pState->bWritten;
        bFailed = m_pState->bFailed;
    }
    if (bFailed || m_pState->nFrames.load() == 0)
    {
        QFile::remove(strPart);
        return false;
    }
    // A file whose end never arrived keeps what it holds, under a name that claims nothing.
    if (!bWritten)
        return false;
    // Where this fails the file stays as the muxer wrote it, which lenient readers play.
    CAsfPacketLengths::Complete(strPart);
    // Recording names repeat: an older recording of the name stays.
    const std::string published = RenameToFreeName(FileName(strPart).toStdString(), FileName(m_strPath).toStdString());
    if (published.empty())
        return false;
    m_strPath = QFile::decodeName(QByteArray::fromStdString(published));
    return true;
}
