#include "ProgramResources.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

// The library works on real widgets and the clipboard: a QApplication and a display
// (xvfb-run). Listing the tests, as the build does, needs neither.
int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    if (GTEST_FLAG_GET(list_tests))
        return RUN_ALL_TESTS();
    // The thumbnail cache of the process: never the user's, and every test's files are new to it.
    const QTemporaryDir cacheHome;
    qputenv("XDG_CACHE_HOME", QFile::encodeName(cacheHome.path()));
    QApplication application(argc, argv);
    RegisterProgramResources();
    return RUN_ALL_TESTS();
}
