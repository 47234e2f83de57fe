/*
 * Turns a request's text into PCM and the sample at which each word starts. Synthesise starts the
 * engine if needed, then points t_pSynthesis at a local record that OnSamples fills block by block
 * while espeak_Synth runs. MapWordEvents afterwards matches the collected word events to the
 * requested words. The wanted ticket is compared before, during and after the synthesis, so an
 * outdated request ends without any signal. Engine state is shared by all synthesisers through
 * g_engine, and lasts until ReleaseEngine resets it.
 */
#include "SpeechSynthesizer.h"

#include "SpeechVoice.h"
#include "SpeechWordMap.h"

#include <espeak-ng/speak_lib.h>

#include <QLocale>

#include <algorithm>
#include <QStringList>

namespace {

// eSpeak's state is the process's; these are touched on the speech thread only.
struct CEngine
{
    // Set before the first attempt, so a failed start is not repeated: later requests get the same
    // strError.
    bool bTried = false;
    int nSampleRate = 0;
    QString strError;
};

CEngine g_engine;

// The synthesis in progress on the speech thread, for eSpeak's callback.
struct CSynthesis
{
    QByteArray pcm;
    QVector<CSpeechWordEvent> events;
    const std::atomic<quint64>* pWantedTicket = nullptr;
    quint64 nTicket = 0;
};

// Set only while espeak_Synth runs; a callback that finds it null asks eSpeak to stop.
thread_local CSynthesis* t_pSynthesis = nullptr;

int OnSamples(short* pSamples, int nSamples, espeak_EVENT* pEvents)
{
    CSynthesis* pSynthesis = t_pSynthesis;
    if (pSynthesis == nullptr)
        return 1;
    for (const espeak_EVENT* pEvent = pEvents; pEvent != nullptr && pEvent->type != espeakEVENT_LIST_TERMINATED;
         ++pEvent) {
        if (pEvent->type == espeakEVENT_WORD) {
            // Positions count from 1; audio positions are in milliseconds from the start.
            const qint64 nSample = static_cast<qint64>(pEvent->audio_position) * g_engine.nSampleRate / 1000;
            // At 22050 samples a second, an event at 500 ms with text position 1 becomes character
            // 0, sample 11025.
            pSynthesis->events.append({pEvent->text_position - 1, nSample});
        }
    }
    if (pSamples != nullptr && nSamples > 0)
        pSynthesis->pcm.append(reinterpret_cast<const char*>(pSamples), nSamples * 2);
    // Non-zero stops the synthesis: nobody waits for it any longer.
    return pSynthesis->pWantedTicket->load() != pSynthesis->nTicket ? 1 : 0;
}

QStringList VoiceLanguages()
{
    QStringList languages;
    const espeak_VOICE** ppVoices = espeak_ListVoices(nullptr);
    for (int i = 0; ppVoices != nullptr && ppVoices[i] != nullptr; ++i) {
        // A priority byte, then a language name, repeated; an empty name ends the list.
        for (const char* p = ppVoices[i]->languages; p != nullptr && p[0] != 0 && p[1] != 0;) {
            const QString strLanguage = QString::fromUtf8(p + 1);
            languages.append(strLanguage);
            // Skips the priority byte, the name and its closing zero: 4 bytes for "en".
            p += 2 + qstrlen(p + 1);
        }
    }
    return languages;
}

// Which words of the request hold no letter or digit.
QVector<bool> PunctuationWords(const CSpeechRequest& request)
{
    // Word starts count code points, while a QString index would count a character outside the
    // basic plane twice.
    const QList<uint> text = request.strText.toUcs4();
    QVector<bool> punctuation;
    for (int i = 0; i < request.wordStarts.size(); ++i) {
        const qsizetype nEnd = i + 1 < request.wordStarts.size() ? request.wordStarts[i + 1] : text.size();
        bool bLetters = false;
        for (qsizetype c = std::max(0, request.wordStarts[i]); c < std::min(nEnd, text.size()) && !bLetters; ++c)
            bLetters = QChar::isLetterOrNumber(static_cast<char32_t>(text[c]));
        punctuation.append(!bLetters);
    }
    return punctuation;
}

} // namespace

CSpeechSynthesizer::CSpeechSynthesizer(std::shared_ptr<const std::atomic<quint64>> pWantedTicket)
    : m_pWantedTicket(std::move(pWantedTicket))
{
    qRegisterMetaType<CSpeechRequest>();
    qRegisterMetaType<CSpeechAudio>();
}

int CSpeechSynthesizer::GetSampleRate()
{
    return g_engine.nSampleRate;
}

void CSpeechSynthesizer::ReleaseEngine()
{
    // Only an engine that started is terminated. The reset also clears bTried, so a later request
    // would start eSpeak anew.
    if (g_engine.nSampleRate > 0)
        espeak_Terminate();
    g_engine = CEngine();
}

bool CSpeechSynthesizer::StartEngine(QString* pWhy)
{
    if (!g_engine.bTried) {
        g_engine.bTried = true;
        // Synchronous output: the samples come to our callback, no sound device is opened.
        const int nRate = espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr, espeakINITIALIZE_DONT_EXIT);
        if (nRate <= 0) {
            g_engine.strError = tr("The speech engine eSpeak NG could not start: its voice data was not found"
                                   " (is espeak-ng-data installed?)");
        } else {
            g_engine.nSampleRate = nRate;
            espeak_SetSynthCallback(&OnSamples);
            const QByteArray language = ChooseVoiceLanguage(QLocale::system().name(), VoiceLanguages()).toUtf8();
            espeak_VOICE voice{};
            voice.languages = language.constData();
            if (espeak_SetVoiceByProperties(&voice) != EE_OK)
                espeak_SetVoiceByName("en");
        }
    }
    *pWhy = g_engine.strError;
    return g_engine.nSampleRate > 0;
}

void CSpeechSynthesizer::Synthesise(quint64 nTicket, const CSpeechRequest& request)
{
    // Requests queue up on this thread; one overtaken while waiting is dropped before it costs any
    // work.
    if (m_pWantedTicket->load() != nTicket)
        return;
    QString strWhy;
    if (!StartEngine(&strWhy)) {
        emit Failed(nTicket, strWhy);
        return;
    }
    espeak_SetParameter(espeakRATE, request.nWordsPerMinute, 0);
    CSynthesis synthesis;
    synthesis.pWantedTicket = m_pWantedTicket.get();
    synthesis.nTicket = nTicket;
    t_pSynthesis = &synthesis;
    const QByteArray text = request.strText.toUtf8();
    // The call returns once the callbacks are done, so the local record outlives their use of it.
    // The size includes the text's closing zero.
    const espeak_ERROR result = espeak_Synth(text.constData(), static_cast<size_t>(text.size()) + 1, 0, POS_CHARACTER, 0,
                                             espeakCHARS_UTF8 | espeakENDPAUSE, nullptr, nullptr);
    t_pSynthesis = nullptr;
    // A stopped synthesis leaves only part of the audio, so this check comes before the result is
    // looked at and neither signal is sent.
    if (m_pWantedTicket->load() != nTicket)
        return;
    if (result != EE_OK) {
        emit Failed(nTicket, tr("The speech engine eSpeak NG could not speak the text (error %1)").arg(result));
        return;
    }
    CSpeechAudio audio;
    audio.nSampleRate = g_engine.nSampleRate;
    audio.pcm = std::move(synthesis.pcm);
    // GetSampleCount reads audio.pcm, so the samples must have been moved in before this. The
    // count is the upper limit for word starts and the place of trailing words without an event.
    audio.wordSamples = MapWordEvents(request.wordStarts, PunctuationWords(request), synthesis.events,
                                      audio.GetSampleCount());
    emit Synthesised(nTicket, audio);
}
