#include "ProgramResources.h"

#include <gtest/gtest.h>

#include <QApplication>

// The window tests need an application object and a display (xvfb-run); listing the
// tests, as the build does, needs neither.
int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    if (testing::GTEST_FLAG(list_tests))
        return RUN_ALL_TESTS();
    QApplication application(argc, argv);
    RegisterProgramResources();
    return RUN_ALL_TESTS();
}
