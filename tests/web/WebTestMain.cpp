#include "ProgramResources.h"

#include <gtest/gtest.h>

#include <QApplication>

// The web engine needs a QApplication that shares its OpenGL contexts, and a display
// (xvfb-run). Listing the tests, as the build does, needs neither.
int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    if (GTEST_FLAG_GET(list_tests))
        return RUN_ALL_TESTS();
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication application(argc, argv);
    RegisterProgramResources();
    return RUN_ALL_TESTS();
}
