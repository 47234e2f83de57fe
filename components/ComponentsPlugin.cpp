/*
 * Bundles three elements into a plug-in registered from within the program, with no plug-in file
 * to load.
 */
#include "ComponentsPlugin.h"

#include "StereoProcessorElement.h"
#include "TurnElement.h"
#include "ZoomInOutElement.h"

#include <gst/gst.h>

// The first element that fails stops the rest and fails the plug-in.
static gboolean plugin_init(GstPlugin* plugin)
{
    return GST_ELEMENT_REGISTER(talwick_zoom_in_out, plugin) && GST_ELEMENT_REGISTER(talwick_stereo_processor, plugin)
           && GST_ELEMENT_REGISTER(talwick_turn, plugin);
}

bool RegisterComponents()
{
    // A local static is initialised once, even when threads call together.
    static const bool bRegistered =
        gst_plugin_register_static(GST_VERSION_MAJOR, GST_VERSION_MINOR, "talwickcomponents",
                                   "Talwick's own video stages", plugin_init, "1.0", "Proprietary", "Talwick",
                                   "Talwick", "Talwick") != FALSE;
    return bRegistered;
}
