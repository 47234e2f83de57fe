#pragma once

#include "GstOwners.h"

#include <gst/gst.h>

#include <memory>

// Owners for the GLib values the capture engine handles besides GStreamer references
// (those are in GstOwners.h).

struct CGFree
{
    void operator()(gpointer p) const { g_free(p); }
};
using CGStringPtr = std::unique_ptr<gchar, CGFree>;

struct CGstStructureFree
{
    void operator()(GstStructure* p) const { gst_structure_free(p); }
};
using CGstStructurePtr = std::unique_ptr<GstStructure, CGstStructureFree>;

struct CGErrorFree
{
    void operator()(GError* p) const { g_error_free(p); }
};
using CGErrorPtr = std::unique_ptr<GError, CGErrorFree>;

// A further reference to an object the caller only borrows.
template <typename T>
CGstObjectPtr<T> ShareGstObject(T* pObject)
{
    return CGstObjectPtr<T>(pObject ? static_cast<T*>(gst_object_ref(pObject)) : nullptr);
}

// Creates an element from its factory; empty when the factory is not installed.
inline CGstElementPtr MakeElement(const char* factory, const char* name)
{
    return OwnGstObject(gst_element_factory_make(factory, name));
}
