/*
 * Walks one folder and hands each entry whose name fits to GStreamer; a folder that cannot be
 * opened is skipped silently.
 */
#include "PluginFolder.h"

#include <gst/gst.h>

void LoadPluginsIn(const std::string& folder)
{
    GDir* pFolder = g_dir_open(folder.c_str(), 0, nullptr);
    if (!pFolder)
        return;
    while (const gchar* pszName = g_dir_read_name(pFolder)) {
        if (!g_str_has_prefix(pszName, "libgst") || !g_str_has_suffix(pszName, G_MODULE_SUFFIX))
            continue;
        gchar* pszPath = g_build_filename(folder.c_str(), pszName, nullptr);
        GError* pError = nullptr;
        // The returned reference is not needed, as the registry keeps the plug-in.
        if (GstPlugin* pPlugin = gst_plugin_load_file(pszPath, &pError))
            gst_object_unref(pPlugin);
        else {
            GST_WARNING("%s: %s", pszPath, pError ? pError->message : "not a plug-in");
            g_clear_error(&pError);
        }
        g_free(pszPath);
    }
    // Names from g_dir_read_name belong to the directory handle, so it is closed last.
    g_dir_close(pFolder);
}
