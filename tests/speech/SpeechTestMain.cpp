#include <gst/gst.h>
#include <gtest/gtest.h>

#include <QCoreApplication>

// The reader posts to the UI thread, which the tests spin while they wait. Listing the tests,
// as the build does, starts neither GStreamer nor the application object.
int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    if (testing::GTEST_FLAG(list_tests))
        return RUN_ALL_TESTS();
    gst_init(&argc, &argv);
    QCoreApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
