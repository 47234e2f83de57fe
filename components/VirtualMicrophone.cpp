#include "VirtualMicrophone.h"

#include "GstOwners.h"

GstCaps* VirtualMicrophoneCaps()
{
    return gst_caps_from_string("audio/x-raw, format=(string)S16LE, layout=(string)interleaved, "
                                "rate=(int)48000, channels=(int)1");
}

GstElement* CreateVirtualMicrophone(const gchar* pszName)
{
    GstElement* pTone = gst_element_factory_make("audiotestsrc", "tone");
    GstElement* pFormat = gst_element_factory_make("capsfilter", "format");
    GstElement* pBin = nullptr;
    if (pTone == nullptr || pFormat == nullptr)
        goto missing_element;

    gst_util_set_object_arg(G_OBJECT(pTone), "wave", "sine");
    g_object_set(pTone, "is-live", TRUE, "freq", 440.0, "volume", 0.3, nullptr);
    {
        const CGstCapsPtr pCaps(VirtualMicrophoneCaps());
        g_object_set(pFormat, "caps", pCaps.get(), nullptr);
    }
    pBin = gst_bin_new(pszName);
    gst_bin_add_many(GST_BIN(pBin), pTone, pFormat, nullptr);
    if (!gst_element_link(pTone, pFormat))
        goto link_failed;
    {
        const CGstObjectPtr<GstPad> pPad(gst_element_get_static_pad(pFormat, "src"));
        gst_element_add_pad(pBin, gst_ghost_pad_new("src", pPad.get()));
    }
    return pBin; // floating, as element factories return

missing_element:
    GST_ERROR("the virtual microphone needs audiotestsrc and capsfilter");
    if (pTone != nullptr)
        gst_object_unref(gst_object_ref_sink(pTone));
    if (pFormat != nullptr)
        gst_object_unref(gst_object_ref_sink(pFormat));
    return nullptr;

link_failed:
    GST_ERROR("the tone does not give the microphone's format");
    gst_object_unref(gst_object_ref_sink(pBin));
    return nullptr;
}
