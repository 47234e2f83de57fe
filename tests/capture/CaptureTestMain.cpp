#include <QApplication>

#include <gst/gst.h>
#include <gtest/gtest.h>

// Capture tests drive real pipelines and real windows: GStreamer and a QApplication first.
int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    // Listing the tests at build time needs no display.
    if (GTEST_FLAG_GET(list_tests))
        return RUN_ALL_TESTS();
    gst_init(&argc, &argv);
    QApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
