#pragma once

#include <gst/gst.h>

#include <memory>

// Small owners for GStreamer references, so that nothing leaks on an early return.

struct CGstObjectUnref
{
    void operator()(gpointer pObject) const { gst_object_unref(pObject); }
};

struct CGstMiniObjectUnref
{
    void operator()(gpointer pObject) const { gst_mini_object_unref(GST_MINI_OBJECT_CAST(pObject)); }
};

// Owns one reference to a GstObject (element, bus, pad, device, provider, clock ...).
template <typename T>
using CGstObjectPtr = std::unique_ptr<T, CGstObjectUnref>;

// Owns one reference to a GstMiniObject (buffer, caps, message, sample, event ...).
template <typename T>
using CGstMiniObjectPtr = std::unique_ptr<T, CGstMiniObjectUnref>;

using CGstElementPtr = CGstObjectPtr<GstElement>;
using CGstBusPtr = CGstObjectPtr<GstBus>;
using CGstCapsPtr = CGstMiniObjectPtr<GstCaps>;
using CGstBufferPtr = CGstMiniObjectPtr<GstBuffer>;
using CGstMessagePtr = CGstMiniObjectPtr<GstMessage>;
using CGstSamplePtr = CGstMiniObjectPtr<GstSample>;

// Takes ownership of a reference returned by GStreamer, floating (new elements) or full:
// a floating one is sunk, so that the owner always holds a plain reference.
template <typename T>
CGstObjectPtr<T> OwnGstObject(T* pObject)
{
    if (pObject != nullptr && g_object_is_floating(pObject))
        gst_object_ref_sink(pObject);
    return CGstObjectPtr<T>(pObject);
}
