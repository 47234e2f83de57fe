#include <QCoreApplication>

#include <gtest/gtest.h>

// The user settings write from the event loop: a Qt application first.
int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    QCoreApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
