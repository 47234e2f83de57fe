#include "ProgramResources.h"

#include <gtest/gtest.h>

#include <QApplication>

// The web engine needs a QApplication, which shares its OpenGL contexts unless the suite tries
// the engine loaded late (TALWICK_TEST_LATE_WEB_ENGINE), and a display (xvfb-run). Listing the
// tests, as the build does, needs neither.
int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    if (GTEST_FLAG_GET(list_tests))
        return RUN_ALL_TESTS();
    // Read by the engine when the first view starts it: it renders in software and runs
    // unsandboxed (the tests may run as root). The loopback requests go past any proxy.
    // (Set here: a list of variables does not survive the test discovery's properties.)
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu");
    qputenv("QT_QUICK_BACKEND", "software");
    qputenv("LIBGL_ALWAYS_SOFTWARE", "1");
    qputenv("http_proxy", "");
    qputenv("no_proxy", "127.0.0.1,localhost");
#ifndef TALWICK_TEST_LATE_WEB_ENGINE
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
#endif
    QApplication application(argc, argv);
    RegisterProgramResources();
    return RUN_ALL_TESTS();
}
