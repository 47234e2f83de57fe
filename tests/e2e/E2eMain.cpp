#include "TalwickApplication.h"
#include "VirtualDevices.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <gst/gst.h>

#include <gtest/gtest.h>

// The application object is made as the program's main makes it; each test then runs its
// user interface (CTalwickApplication::InitInstance) once or more, and the services are shut down
// after the last test. Listing the tests needs no display.
int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    if (GTEST_FLAG_GET(list_tests))
        return RUN_ALL_TESTS();

    // The program offers the virtual document camera, stereo camera and microphone when
    // asked to by this variable.
    qputenv(kVirtualDevicesVariable, "1");
    // The main window holds web views. Their engine reads these when the first view starts
    // it: it renders in software and runs unsandboxed (the tests may run as root), and the
    // banner's loopback requests go past any proxy.
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu");
    qputenv("LIBGL_ALWAYS_SOFTWARE", "1");
    qputenv("http_proxy", "");
    qputenv("no_proxy", "127.0.0.1,localhost");
    // The folder picker is Qt's own whatever desktop the tests run on, so that the tests can
    // fill it in.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);

    QCoreApplication::setApplicationName(QStringLiteral("Talwick"));
    // Caches written whenever the toolkit likes (its shader cache) go to a folder of the
    // process, not into the home of a test that is gone by then.
    const QTemporaryDir cacheHome;
    qputenv("XDG_CACHE_HOME", QFile::encodeName(cacheHome.path()));
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    CTalwickApplication application(argc, argv);
    // Registered here as each start of the program registers them, once for the process, so
    // that the tests can plug and pull the cameras before the first start too.
    gst_init(&argc, &argv);
    RegisterVirtualDevicesIfRequested();
    const int nResult = RUN_ALL_TESTS();
    application.ExitInstance();
    return nResult;
}
