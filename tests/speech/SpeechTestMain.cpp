#include <gst/gst.h>
#include <gtest/gtest.h>

#include <QCoreApplication>

// The reader posts to the UI thread, which the tests spin while they wait.
int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    gst_init(&argc, &argv);
    QCoreApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
