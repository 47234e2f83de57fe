#include "ShutterSound.h"

#include "AppUtility.h"

#include <QApplication>

#include <gst/gst.h>

#include <filesystem>
#include <string>

namespace {

// The click lasts about 0.15 s; the bound keeps the user-interface thread from hanging on
// a sound device that never finishes.
constexpr GstClockTime kPlayLimit = GST_SECOND;

GstElement* MakeElement(GstElement* pPipeline, const char* pszFactory)
{
    GstElement* pElement = gst_element_factory_make(pszFactory, nullptr);
    if (pElement)
        gst_bin_add(GST_BIN(pPipeline), pElement);
    return pElement;
}

// True when the file played to its end.
bool PlayWave(const std::string& strPath)
{
    GstElement* pPipeline = gst_pipeline_new("shutter-sound");
    GstElement* pSource = MakeElement(pPipeline, "filesrc");
    GstElement* pParse = MakeElement(pPipeline, "wavparse");
    GstElement* pConvert = MakeElement(pPipeline, "audioconvert");
    GstElement* pSink = MakeElement(pPipeline, "autoaudiosink");
    bool bPlayed = false;
    if (pSource && pParse && pConvert && pSink && gst_element_link_many(pSource, pParse, pConvert, pSink, nullptr)) {
        // The path goes in as a property, never through a pipeline description.
        g_object_set(pSource, "location", strPath.c_str(), nullptr);
        if (gst_element_set_state(pPipeline, GST_STATE_PLAYING) != GST_STATE_CHANGE_FAILURE) {
            GstBus* pBus = gst_element_get_bus(pPipeline);
            GstMessage* pMessage = gst_bus_timed_pop_filtered(
                pBus, kPlayLimit, static_cast<GstMessageType>(GST_MESSAGE_EOS | GST_MESSAGE_ERROR));
            bPlayed = pMessage && GST_MESSAGE_TYPE(pMessage) == GST_MESSAGE_EOS;
            if (pMessage)
                gst_message_unref(pMessage);
            gst_object_unref(pBus);
        }
    }
    gst_element_set_state(pPipeline, GST_STATE_NULL);
    gst_object_unref(pPipeline);
    return bPlayed;
}

} // namespace

void PlayShutterSound()
{
    const std::string strPath = CAppUtility().GetAppFolder() + "/snap.wav";
    std::error_code error;
    if (!std::filesystem::is_regular_file(strPath, error) || !PlayWave(strPath))
        QApplication::beep();
}
