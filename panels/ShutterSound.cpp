#include "ShutterSound.h"

#include "AppUtility.h"
#include "GstOwners.h"

#include <QApplication>
#include <QThreadPool>

#include <gst/gst.h>

#include <atomic>
#include <filesystem>
#include <set>
#include <string>

namespace {

// The click lasts about 0.15 s; a sound device that never finishes is stopped after this.
constexpr guint kPlayLimitMilliseconds = 1000;

std::atomic<int> g_nSoundsStarted{0};
std::atomic<bool> g_bPrepared{false};

constexpr const char* kSoundElements[] = {"filesrc", "wavparse", "audioconvert", "autoaudiosink"};

// One click on its way: the pipeline plays while the event loop goes on; its bus watch and a
// time limit end it, whichever comes first.
struct CPlayback
{
    GstElement* pPipeline = nullptr;
    guint nBusWatch = 0;
    guint nTimeLimit = 0;
};

// The clicks on their way, for StopShutterSounds.
std::set<CPlayback*>& Playing()
{
    static std::set<CPlayback*> playing;
    return playing;
}

// Set, under the pipeline's state lock, once its click has ended: a start still on its way
// then leaves it alone.
constexpr const char* kEndedKey = "talwick-shutter-ended";

void EndPlayback(CPlayback* pPlayback, bool bPlayed)
{
    Playing().erase(pPlayback);
    GST_STATE_LOCK(pPlayback->pPipeline);
    g_object_set_data(G_OBJECT(pPlayback->pPipeline), kEndedKey, GINT_TO_POINTER(1));
    GST_STATE_UNLOCK(pPlayback->pPipeline);
    if (pPlayback->nTimeLimit)
        g_source_remove(pPlayback->nTimeLimit);
    if (pPlayback->nBusWatch)
        g_source_remove(pPlayback->nBusWatch);
    gst_element_set_state(pPlayback->pPipeline, GST_STATE_NULL);
    gst_object_unref(pPlayback->pPipeline);
    delete pPlayback;
    if (!bPlayed)
        QApplication::beep();
}

gboolean OnBusMessage(GstBus*, GstMessage* pMessage, gpointer pData)
{
    const GstMessageType type = GST_MESSAGE_TYPE(pMessage);
    if (type != GST_MESSAGE_EOS && type != GST_MESSAGE_ERROR)
        return G_SOURCE_CONTINUE;
    auto* pPlayback = static_cast<CPlayback*>(pData);
    pPlayback->nBusWatch = 0;    // removed by returning G_SOURCE_REMOVE
    EndPlayback(pPlayback, type == GST_MESSAGE_EOS);
    return G_SOURCE_REMOVE;
}

gboolean OnTimeLimit(gpointer pData)
{
    auto* pPlayback = static_cast<CPlayback*>(pData);
    pPlayback->nTimeLimit = 0;
    EndPlayback(pPlayback, false);
    return G_SOURCE_REMOVE;
}

// On a GStreamer thread: opening the sound device may take long (the audio sink tries the
// outputs in turn), and the UI thread never waits for it.
void StartPlaying(GstElement* pPipeline, gpointer)
{
    GST_STATE_LOCK(pPipeline);
    // A failure posts its error on the bus, which ends the click with the beep.
    if (!g_object_get_data(G_OBJECT(pPipeline), kEndedKey))
        gst_element_set_state(pPipeline, GST_STATE_PLAYING);
    GST_STATE_UNLOCK(pPipeline);
}

GstElement* MakeElement(GstElement* pPipeline, const char* pszFactory)
{
    GstElement* pElement = gst_element_factory_make(pszFactory, nullptr);
    if (pElement)
        gst_bin_add(GST_BIN(pPipeline), pElement);
    return pElement;
}

// True when the file is on its way to play; its start and its end are handled without the
// UI thread waiting.
bool StartWave(const std::string& strPath)
{
    GstElement* pPipeline = gst_pipeline_new("shutter-sound");
    GstElement* pSource = MakeElement(pPipeline, kSoundElements[0]);
    GstElement* pParse = MakeElement(pPipeline, kSoundElements[1]);
    GstElement* pConvert = MakeElement(pPipeline, kSoundElements[2]);
    GstElement* pSink = MakeElement(pPipeline, kSoundElements[3]);
    if (!pSource || !pParse || !pConvert || !pSink || !gst_element_link_many(pSource, pParse, pConvert, pSink, nullptr)) {
        gst_object_unref(pPipeline);
        return false;
    }
    // The path goes in as a property, never through a pipeline description.
    g_object_set(pSource, "location", strPath.c_str(), nullptr);
    auto* pPlayback = new CPlayback{pPipeline};
    Playing().insert(pPlayback);
    GstBus* pBus = gst_element_get_bus(pPipeline);
    pPlayback->nBusWatch = gst_bus_add_watch(pBus, OnBusMessage, pPlayback);
    gst_object_unref(pBus);
    pPlayback->nTimeLimit = g_timeout_add(kPlayLimitMilliseconds, OnTimeLimit, pPlayback);
    gst_element_call_async(pPipeline, StartPlaying, nullptr, nullptr);
    return true;
}

} // namespace

void PlayShutterSound()
{
    ++g_nSoundsStarted;
    const std::string strPath = CAppUtility().GetAppFolder() + "/snap.wav";
    std::error_code error;
    if (!std::filesystem::is_regular_file(strPath, error) || !StartWave(strPath))
        QApplication::beep();
}

void PrepareShutterSound()
{
    if (g_bPrepared.exchange(true))
        return;
    QThreadPool::globalInstance()->start([] {
        for (const char* pszFactory : kSoundElements) {
            const CGstObjectPtr<GstElementFactory> pFactory(gst_element_factory_find(pszFactory));
            // Loading the plug-in is all that is wanted; a missing one shows when the sound plays.
            if (pFactory)
                CGstObjectPtr<GstPluginFeature>(gst_plugin_feature_load(GST_PLUGIN_FEATURE(pFactory.get())));
        }
    });
}

void StopShutterSounds()
{
    while (!Playing().empty())
        EndPlayback(*Playing().begin(), true);
}

int GetShutterSoundCount()
{
    return g_nSoundsStarted.load();
}
