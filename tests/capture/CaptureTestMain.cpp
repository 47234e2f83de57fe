#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <gst/gst.h>
#include <gtest/gtest.h>

// Capture tests drive real pipelines and real windows: GStreamer and a QApplication first.
int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    // Listing the tests at build time needs no display.
    if (GTEST_FLAG_GET(list_tests))
        return RUN_ALL_TESTS();
    // Thumbnails of the snapshots go to a cache of the process, not into the user's.
    const QTemporaryDir cacheHome;
    qputenv("XDG_CACHE_HOME", QFile::encodeName(cacheHome.path()));
    gst_init(&argc, &argv);
    QApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
