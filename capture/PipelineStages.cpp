/*
 * Builds, links and takes apart the elements of the capture pipeline. The camera's source and caps
 * filter sit in one bin with a single output pad, so the chain behind it can be stripped with
 * RemoveDownstream and built again with AddConvertedStage. The functions share no state apart from
 * the plug-in registration, which runs once per process.
 */
#include "PipelineStages.h"

#include "AppUtility.h"
#include "CaptureResult.h"
#include "ComponentsPlugin.h"
#include "LevelTableMeta.h"
#include "PluginFolder.h"

#include <vector>

namespace
{
constexpr const char* VideoCaptureName = "Video Capture";
constexpr const char* CaptureFormatName = "Capture Format";
}

CGstElementPtr MakeVideoCaptureBin(GstDevice* pDevice, CGstElementPtr& pFormatFilter)
{
    CGstElementPtr pSource = OwnGstObject(gst_device_create_element(pDevice, nullptr));
    CGstElementPtr pFilter = MakeElement("capsfilter", CaptureFormatName);
    if (!pSource || !pFilter)
        return {};
    CGstElementPtr pBin = OwnGstObject(gst_bin_new(VideoCaptureName));
    // Elements need a common parent before they can be linked, so adding them comes before the
    // link below.
    gst_bin_add_many(GST_BIN(pBin.get()), pSource.get(), pFilter.get(), nullptr);
    const CGstObjectPtr<GstPad> pFilterOutput(gst_element_get_static_pad(pFilter.get(), "src"));
    // The ghost pad carries the filter's output through the bin's boundary, where the next stage
    // can link to it.
    if (!gst_element_link(pSource.get(), pFilter.get())
        || !gst_element_add_pad(pBin.get(), gst_ghost_pad_new("src", pFilterOutput.get())))
        return {};
    // Handed over only on success; a failed call leaves the caller's pointer as it was.
    pFormatFilter = std::move(pFilter);
    return pBin;
}

// Works depth first. In a chain pElement, A, B, the call for A takes out B, then A is unlinked,
// stopped and removed; pElement itself stays.
void RemoveDownstream(GstElement* pElement)
{
    if (!pElement)
        return;
    struct CLink
    {
        CGstObjectPtr<GstPad> pOutput;
        CGstObjectPtr<GstPad> pInput;
        CGstElementPtr pDownstream;
    };
    // Links are collected first and cut in the loop below, so none changes while the pads are
    // walked. The references in each entry keep the pads and the element alive until then.
    std::vector<CLink> links;
    gst_element_foreach_src_pad(
        pElement,
        [](GstElement*, GstPad* pPad, gpointer pData) -> gboolean {
            CGstObjectPtr<GstPad> pPeer(gst_pad_get_peer(pPad));
            if (!pPeer)
                return TRUE;
            CGstElementPtr pOwner(gst_pad_get_parent_element(pPeer.get()));
            if (!pOwner)
                return FALSE;
            static_cast<std::vector<CLink>*>(pData)->push_back(
                {ShareGstObject(pPad), std::move(pPeer), std::move(pOwner)});
            return TRUE;
        },
        &links);
    for (CLink& link : links)
    {
        RemoveDownstream(link.pDownstream.get());
        gst_pad_unlink(link.pOutput.get(), link.pInput.get());
        // An element has to be in the NULL state before its last reference goes, and its bin no
        // longer changes its state once it is removed.
        gst_element_set_state(link.pDownstream.get(), GST_STATE_NULL);
        const CGstObjectPtr<GstObject> pParent(gst_object_get_parent(GST_OBJECT(link.pDownstream.get())));
        if (pParent && GST_IS_BIN(pParent.get()))
            gst_bin_remove(GST_BIN(pParent.get()), link.pDownstream.get());
    }
}

// The work sits in the initialiser of a local static, so the first call does it, a second thread
// meanwhile waits, and a failed registration is not tried again.
void LoadProgramPlugins()
{
    // The threshold plug-in lives beside the program and is never linked.
    static const bool bLoaded = [] {
        const std::string folder = CAppUtility().GetAppFolder();
        if (!folder.empty())
            LoadPluginsIn(folder);
        RegisterLevelTableMeta();
        return RegisterComponents();
    }();
    (void)bLoaded;
}

int AddToBin(GstElement* pBin, GstElement* pElement)
{
    if (!pBin || !pElement)
        return CaptureNoObject;
    return gst_bin_add(GST_BIN(pBin), pElement) ? CaptureOk : CaptureAddFailed;
}

void TakeOutOfBin(GstElement* pBin, CGstElementPtr& pElement)
{
    if (pElement)
    {
        // A source left behind would keep its device open and stream into nothing.
        gst_element_set_state(pElement.get(), GST_STATE_NULL);
        // The parent check allows for an element that never got into pBin, as when
        // AddConvertedStage fails to add pStage.
        if (pBin && GST_OBJECT_PARENT(pElement.get()) == GST_OBJECT(pBin))
            gst_bin_remove(GST_BIN(pBin), pElement.get());
    }
    pElement.reset();
}

bool AddConvertedStage(GstElement* pBin, GstElement* pInput, CGstElementPtr& pConverter, CGstElementPtr& pStage)
{
    if (!pInput || !pConverter || !pStage || AddToBin(pBin, pConverter.get()) != CaptureOk)
        return false;
    if (AddToBin(pBin, pStage.get()) != CaptureOk
        || !gst_element_link_many(pInput, pConverter.get(), pStage.get(), nullptr))
    {
        // Both of the caller's pointers are null after this, whereas the early return above leaves
        // them as they were.
        TakeOutOfBin(pBin, pStage);
        TakeOutOfBin(pBin, pConverter);
        return false;
    }
    return true;
}
