#include "ShutterSound.h"

#include "AppUtility.h"

#include <QApplication>

#include <gst/gst.h>

#include <atomic>
#include <filesystem>
#include <set>
#include <string>

namespace {

// The click lasts about 0.15 s; a sound device that never finishes is stopped after this.
constexpr guint kPlayLimitMilliseconds = 1000;

std::atomic<int> g_nSoundsStarted{0};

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

void EndPlayback(CPlayback* pPlayback, bool bPlayed)
{
    Playing().erase(pPlayback);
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

GstElement* MakeElement(GstElement* pPipeline, const char* pszFactory)
{
    GstElement* pElement = gst_element_factory_make(pszFactory, nullptr);
    if (pElement)
        gst_bin_add(GST_BIN(pPipeline), pElement);
    return pElement;
}

// True when the file started to play; its end is handled by the event loop.
bool StartWave(const std::string& strPath)
{
    GstElement* pPipeline = gst_pipeline_new("shutter-sound");
    GstElement* pSource = MakeElement(pPipeline, "filesrc");
    GstElement* pParse = MakeElement(pPipeline, "wavparse");
    GstElement* pConvert = MakeElement(pPipeline, "audioconvert");
    GstElement* pSink = MakeElement(pPipeline, "autoaudiosink");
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
    if (gst_element_set_state(pPipeline, GST_STATE_PLAYING) == GST_STATE_CHANGE_FAILURE) {
        EndPlayback(pPlayback, true);
        return false;
    }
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

void StopShutterSounds()
{
    while (!Playing().empty())
        EndPlayback(*Playing().begin(), true);
}

int GetShutterSoundCount()
{
    return g_nSoundsStarted.load();
}
