// Entry point of the threshold filter plug-in: registers its one element.
#include "ThresholdFilter.h"

static gboolean plugin_init(GstPlugin* plugin)
{
    return GST_ELEMENT_REGISTER(quillonthreshold, plugin);
}

GST_PLUGIN_DEFINE(GST_VERSION_MAJOR, GST_VERSION_MINOR, quillonthreshold,
                  "Threshold filter of the Talwick magnifier", plugin_init, TALWICK_VERSION,
                  "Proprietary", "Talwick", "Talwick")
