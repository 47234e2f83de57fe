#include "SpeechPlayer.h"

#include <gst/app/gstappsrc.h>

#include <QMetaObject>

#include <algorithm>
#include <atomic>
#include <functional>
#include <mutex>

namespace {

// Short buffers keep a word's event close to when it is heard by a sink that plays in time.
constexpr qint64 kSamplesPerBuffer = 1024;

// The sink that stands in when the wanted one fails: it keeps time and plays nothing.
constexpr const char* kFallbackSink = "fakesink sync=true";

// The marks a buffer starts with, carried on the buffer from Queue to the probe.
struct CMarkRange
{
    int nFirst;
    int nLast;
};

GQuark MarkQuark()
{
    static const GQuark quark = g_quark_from_static_string("talwick-speech-marks");
    return quark;
}

} // namespace

// What the streaming threads know of the player: they post to it while it lives, and what
// they post carries the generation it belongs to, so nothing of a flushed stream arrives.
struct CSpeechPlayer::CLink
{
    std::mutex mutex;
    CSpeechPlayer* pPlayer = nullptr;
    std::atomic<int> nGeneration{0};
    std::atomic<int> nStartedGeneration{-1};

    void Post(int nForGeneration, std::function<void(CSpeechPlayer*)> call)
    {
        const std::lock_guard<std::mutex> lock(mutex);
        if (pPlayer == nullptr)
            return;
        QMetaObject::invokeMethod(
            pPlayer,
            [pTarget = pPlayer, nForGeneration, call = std::move(call)] {
                if (pTarget->m_pLink->nGeneration.load() == nForGeneration)
                    call(pTarget);
            },
            Qt::QueuedConnection);
    }

    static void Release(gpointer pData) { delete static_cast<std::shared_ptr<CLink>*>(pData); }

    // On the streaming thread, as a buffer leaves appsrc for the sink.
    static GstPadProbeReturn OnBufferHanded(GstPad*, GstPadProbeInfo* pInfo, gpointer pData)
    {
        CLink& link = **static_cast<std::shared_ptr<CLink>*>(pData);
        const int nGeneration = link.nGeneration.load();
        if (link.nStartedGeneration.exchange(nGeneration) != nGeneration)
            link.Post(nGeneration, [](CSpeechPlayer* pPlayer) { emit pPlayer->StreamStarted(); });
        GstBuffer* pBuffer = GST_PAD_PROBE_INFO_BUFFER(pInfo);
        const auto* pMarks = pBuffer != nullptr ? static_cast<const CMarkRange*>(gst_mini_object_get_qdata(
                                                      GST_MINI_OBJECT_CAST(pBuffer), MarkQuark()))
                                                : nullptr;
        if (pMarks != nullptr) {
            const CMarkRange marks = *pMarks;
            link.Post(nGeneration,
                      [marks](CSpeechPlayer* pPlayer) { emit pPlayer->MarksReached(marks.nFirst, marks.nLast); });
        }
        return GST_PAD_PROBE_OK;
    }

    // On whichever thread posts; the player reads the message on the UI thread.
    static GstBusSyncReply OnBusMessage(GstBus*, GstMessage* pMessage, gpointer pData)
    {
        CLink& link = **static_cast<std::shared_ptr<CLink>*>(pData);
        switch (GST_MESSAGE_TYPE(pMessage)) {
        case GST_MESSAGE_EOS:
        case GST_MESSAGE_ERROR:
        case GST_MESSAGE_WARNING:
        case GST_MESSAGE_ASYNC_DONE: {
            auto pKept = std::shared_ptr<GstMessage>(gst_message_ref(pMessage), gst_message_unref);
            link.Post(link.nGeneration.load(), [pKept](CSpeechPlayer* pPlayer) { pPlayer->OnMessage(pKept.get()); });
            break;
        }
        default:
            break;
        }
        return GST_BUS_DROP;
    }
};

CSpeechPlayer::CSpeechPlayer(const QString& strSink, QObject* pParent)
    : QObject(pParent), m_pLink(std::make_shared<CLink>()), m_strSink(strSink)
{
    m_pLink->pPlayer = this;
    QString strWhy;
    if (BuildWith(strSink, &strWhy))
        return;
    m_bOnFallback = true;
    m_bFailed = true;
    QString strFallbackWhy;
    if (!BuildWith(QString::fromLatin1(kFallbackSink), &strFallbackWhy))
        strWhy = strFallbackWhy;
    // Reported once the caller could connect to Failed.
    QMetaObject::invokeMethod(this, [this, strWhy] { emit Failed(strWhy); }, Qt::QueuedConnection);
}

CSpeechPlayer::~CSpeechPlayer()
{
    {
        const std::lock_guard<std::mutex> lock(m_pLink->mutex);
        m_pLink->pPlayer = nullptr;
    }
    if (m_pPipeline != nullptr)
        gst_element_set_state(m_pPipeline.get(), GST_STATE_NULL);
}

bool CSpeechPlayer::BuildWith(const QString& strSink, QString* pWhy)
{
    GError* pError = nullptr;
    GstElement* pSink = gst_parse_bin_from_description(strSink.toUtf8().constData(), TRUE, &pError);
    if (pError != nullptr) {
        *pWhy = tr("The sound output \"%1\" could not be made: %2").arg(strSink, QString::fromUtf8(pError->message));
        g_error_free(pError);
        if (pSink != nullptr)
            gst_object_unref(gst_object_ref_sink(pSink));
        return false;
    }
    return Build(pSink, pWhy);
}

bool CSpeechPlayer::Build(GstElement* pSink, QString* pWhy)
{
    g_autoptr(GstElement) pOwnedSink = GST_ELEMENT(gst_object_ref_sink(pSink));
    g_autoptr(GstElement) pPipeline = GST_ELEMENT(gst_object_ref_sink(gst_pipeline_new("talwick-speech")));
    GstElement* pSource = gst_element_factory_make("appsrc", nullptr);
    GstElement* pConvert = gst_element_factory_make("audioconvert", nullptr);
    GstElement* pResample = gst_element_factory_make("audioresample", nullptr);
    if (pSource == nullptr || pConvert == nullptr || pResample == nullptr) {
        for (GstElement* pElement : {pSource, pConvert, pResample}) {
            if (pElement != nullptr)
                gst_object_unref(gst_object_ref_sink(pElement));
        }
        *pWhy = tr("Speech cannot be played: GStreamer's appsrc, audioconvert or audioresample is missing"
                   " (gstreamer1.0-plugins-base)");
        return false;
    }
    // Unlimited queue: a sentence is pushed whole, and Flush empties it.
    g_object_set(pSource, "format", GST_FORMAT_TIME, "is-live", FALSE, "max-bytes", static_cast<guint64>(0),
                 "block", FALSE, nullptr);
    gst_bin_add_many(GST_BIN(pPipeline), pSource, pConvert, pResample, pOwnedSink, nullptr);
    if (!gst_element_link_many(pSource, pConvert, pResample, pOwnedSink, nullptr)) {
        *pWhy = tr("Speech cannot be played: the sound output \"%1\" takes no audio").arg(m_strSink);
        return false;
    }
    g_autoptr(GstPad) pPad = gst_element_get_static_pad(pSource, "src");
    gst_pad_add_probe(pPad, GST_PAD_PROBE_TYPE_BUFFER, &CLink::OnBufferHanded,
                      new std::shared_ptr<CLink>(m_pLink), &CLink::Release);
    g_autoptr(GstBus) pBus = gst_pipeline_get_bus(GST_PIPELINE(pPipeline));
    gst_bus_set_sync_handler(pBus, &CLink::OnBusMessage, new std::shared_ptr<CLink>(m_pLink), &CLink::Release);
    m_pPipeline.reset(GST_ELEMENT(g_steal_pointer(&pPipeline)));
    m_pSource = pSource;
    m_nSampleRate = 0;
    m_bRunning = false;
    return true;
}

bool CSpeechPlayer::IsWorking() const
{
    return m_pPipeline != nullptr;
}

void CSpeechPlayer::SetSampleRate(int nSampleRate)
{
    if (nSampleRate == m_nSampleRate)
        return;
    m_nSampleRate = nSampleRate;
    g_autoptr(GstCaps) pCaps =
        gst_caps_new_simple("audio/x-raw", "format", G_TYPE_STRING, "S16LE", "layout", G_TYPE_STRING, "interleaved",
                            "channels", G_TYPE_INT, 1, "rate", G_TYPE_INT, nSampleRate, nullptr);
    gst_app_src_set_caps(GST_APP_SRC(m_pSource), pCaps);
}

void CSpeechPlayer::Queue(const CSpeechAudio& audio, int nFirstMark)
{
    const qint64 nSamples = audio.GetSampleCount();
    if (m_pPipeline == nullptr || nSamples == 0 || audio.nSampleRate <= 0)
        return;
    SetSampleRate(audio.nSampleRate);
    if (!m_bRunning) {
        m_bRunning = true;
        m_nNextTime = 0;
        gst_element_set_state(m_pPipeline.get(), m_bPaused ? GST_STATE_PAUSED : GST_STATE_PLAYING);
    } else if (!m_bPaused) {
        // After a gap (the next sentence came late) the audio goes on from now, not in the past.
        const GstClockTime nNow = gst_element_get_current_running_time(m_pPipeline.get());
        if (GST_CLOCK_TIME_IS_VALID(nNow))
            m_nNextTime = std::max(m_nNextTime, nNow);
    }
    const GstClockTime nStart = m_nNextTime;
    const auto timeAt = [&](qint64 nSample) {
        return nStart + gst_util_uint64_scale(static_cast<guint64>(nSample), GST_SECOND, audio.nSampleRate);
    };
    const QVector<qint64>& starts = audio.wordSamples;
    int nMark = 0; // the next word whose start is not yet in a buffer
    for (qint64 nPosition = 0; nPosition < nSamples;) {
        qint64 nEnd = std::min(nSamples, nPosition + kSamplesPerBuffer);
        // Words that start here (a word at the very end rides on the last buffer).
        const int nFirst = nMark;
        while (nMark < starts.size() && std::min(starts[nMark], nSamples - 1) <= nPosition)
            ++nMark;
        if (nMark < starts.size())
            nEnd = std::min(nEnd, std::max(nPosition + 1, starts[nMark]));
        GstBuffer* pBuffer = gst_buffer_new_allocate(nullptr, static_cast<gsize>((nEnd - nPosition) * 2), nullptr);
        gst_buffer_fill(pBuffer, 0, audio.pcm.constData() + nPosition * 2, static_cast<gsize>((nEnd - nPosition) * 2));
        GST_BUFFER_PTS(pBuffer) = timeAt(nPosition);
        GST_BUFFER_DURATION(pBuffer) = timeAt(nEnd) - timeAt(nPosition);
        if (nMark > nFirst) {
            auto* pMarks = g_new(CMarkRange, 1);
            *pMarks = {nFirstMark + nFirst, nFirstMark + nMark - 1};
            gst_mini_object_set_qdata(GST_MINI_OBJECT_CAST(pBuffer), MarkQuark(), pMarks, g_free);
        }
        gst_app_src_push_buffer(GST_APP_SRC(m_pSource), pBuffer);
        nPosition = nEnd;
    }
    m_nNextTime = timeAt(nSamples);
}

void CSpeechPlayer::Finish()
{
    if (m_bRunning)
        gst_app_src_end_of_stream(GST_APP_SRC(m_pSource));
    else
        m_pLink->Post(m_pLink->nGeneration.load(), [](CSpeechPlayer* pPlayer) { emit pPlayer->Drained(); });
}

void CSpeechPlayer::Flush()
{
    if (m_bRunning) {
        // READY stops the streaming thread and empties appsrc's queue; the sink goes quiet.
        gst_element_set_state(m_pPipeline.get(), GST_STATE_READY);
        m_bRunning = false;
    }
    ++m_pLink->nGeneration;
}

void CSpeechPlayer::SetPaused(bool bPaused)
{
    if (bPaused == m_bPaused)
        return;
    m_bPaused = bPaused;
    if (m_bRunning)
        gst_element_set_state(m_pPipeline.get(), bPaused ? GST_STATE_PAUSED : GST_STATE_PLAYING);
}

void CSpeechPlayer::ReportOnce(const QString& strWhy)
{
    if (m_bFailed)
        return;
    m_bFailed = true;
    emit Failed(strWhy);
}

void CSpeechPlayer::OnMessage(GstMessage* pMessage)
{
    switch (GST_MESSAGE_TYPE(pMessage)) {
    case GST_MESSAGE_EOS:
        Flush();
        emit Drained();
        break;
    case GST_MESSAGE_WARNING: {
        GError* pError = nullptr;
        gst_message_parse_warning(pMessage, &pError, nullptr);
        m_strLastWarning = pError != nullptr ? QString::fromUtf8(pError->message) : QString();
        g_clear_error(&pError);
        break;
    }
    case GST_MESSAGE_ASYNC_DONE:
        CheckForSilentSink();
        break;
    case GST_MESSAGE_ERROR: {
        GError* pError = nullptr;
        gst_message_parse_error(pMessage, &pError, nullptr);
        const QString strWhy = tr("Speech could not be played through \"%1\": %2")
                                   .arg(m_bOnFallback ? QString::fromLatin1(kFallbackSink) : m_strSink,
                                        pError != nullptr ? QString::fromUtf8(pError->message) : QString());
        g_clear_error(&pError);
        gst_element_set_state(m_pPipeline.get(), GST_STATE_NULL);
        m_pPipeline.reset();
        m_pSource = nullptr;
        m_bRunning = false;
        ++m_pLink->nGeneration;
        if (m_bOnFallback) {
            // Nothing is left to play with; the reader stops on hearing it.
            emit Failed(strWhy);
            break;
        }
        // The stand-in is in place before the failure is told, so the reader can go on.
        m_bOnFallback = true;
        QString strFallbackWhy;
        const bool bGoesOn = BuildWith(QString::fromLatin1(kFallbackSink), &strFallbackWhy);
        ReportOnce(strWhy);
        if (bGoesOn)
            emit Interrupted();
        else
            emit Failed(strFallbackWhy);
        break;
    }
    default:
        break;
    }
}

// autoaudiosink falls back to a fake sink of its own when no sound device opens (no sound
// server, no card): the speech then plays in silence, which the user must be told.
void CSpeechPlayer::CheckForSilentSink()
{
    if (m_bOnFallback || m_pPipeline == nullptr)
        return;
    g_autoptr(GstElement) pStandIn = gst_bin_get_by_name(GST_BIN(m_pPipeline.get()), "fake-audio-sink");
    if (pStandIn == nullptr)
        return;
    const QString strReason = m_strLastWarning.isEmpty() ? tr("no sound device was found") : m_strLastWarning;
    ReportOnce(tr("No sound device could be opened for speech (%1); the words are shown without sound")
                   .arg(strReason));
}
