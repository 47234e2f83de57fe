#include "AppUtility.h"
#include "ComponentsPlugin.h"
#include "ProgramResources.h"
#include "ShutterSound.h"
#include "SkinLibrary.h"
#include "SnapshotWriter.h"
#include "VirtualDeviceProvider.h"
#include "VirtualDevices.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <gst/gst.h>
#include <gtest/gtest.h>

namespace {

// Only the virtual devices are seen, whatever the machine has plugged in: the other device
// providers drop below the rank monitors use.
void UseVirtualDevicesOnly()
{
    RegisterVirtualDevices();
    GList* pFactories = gst_registry_get_feature_list(gst_registry_get(), GST_TYPE_DEVICE_PROVIDER_FACTORY);
    for (GList* pItem = pFactories; pItem; pItem = pItem->next) {
        auto* pFeature = GST_PLUGIN_FEATURE(pItem->data);
        if (g_strcmp0(GST_OBJECT_NAME(pFeature), kVirtualDeviceProviderName) != 0)
            gst_plugin_feature_set_rank(pFeature, GST_RANK_NONE);
    }
    gst_plugin_feature_list_free(pFactories);
}

} // namespace

// The window tests run the program's own start-up: GStreamer with the program's elements,
// a QApplication, and the skin beside the program. Listing the tests needs none of it.
int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    if (GTEST_FLAG_GET(list_tests))
        return RUN_ALL_TESTS();
    // Thumbnails of the snapshots go to a cache of the process, not into the user's.
    const QTemporaryDir cacheHome;
    qputenv("XDG_CACHE_HOME", QFile::encodeName(cacheHome.path()));
    QApplication application(argc, argv);
    RegisterProgramResources();
    gst_init(&argc, &argv);
    RegisterComponents();
    UseVirtualDevicesOnly();
    SkinInitialize();
    SkinLoadFile(CAppUtility().GetAppFolder() + "/Kestrin.smf");
    const int nResult = RUN_ALL_TESTS();
    SkinShutdown();
    // As the program ends: no sound is still starting, no snapshot still being written.
    StopShutterSounds();
    CSnapshotWriter::FinishAll();
    return nResult;
}
