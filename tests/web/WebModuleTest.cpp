// The web engine module, loaded as the program loads it: after the application exists, without
// shared OpenGL contexts, into a process that does not link the web engine.
#include "TestHttpServer.h"
#include "WebEngineModule.h"
#include "WebView.h"
#include "WebViewFactory.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

namespace {

bool IsMapped(const char* pszLibrary)
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(pszLibrary);
}

// A module that is missing, or is no library, leaves no factory and says which file and why,
// each time it is asked.
TEST(WebModuleTest, AModuleThatCannotBeLoadedSaysWhichAndWhy)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString notALibrary = folder.filePath(QStringLiteral("libtalwick-webengine.so"));
    QFile text(notALibrary);
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not a library\n");
    text.close();
    const struct
    {
        QString path;
        const char* pszReason;
    } cases[] = {
        {folder.filePath(QStringLiteral("missing/libtalwick-webengine.so")), "No such file"},
        {notALibrary, "file too short"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.path.toStdString());
        CWebEngineModule module(test.path);
        for (int nAsk = 0; nAsk < 2; ++nAsk) {
            EXPECT_EQ(module.GetFactory(), nullptr);
            EXPECT_TRUE(module.GetFailure().contains(test.path)) << module.GetFailure().toStdString();
            EXPECT_TRUE(module.GetFailure().contains(QLatin1String(test.pszReason))) << module.GetFailure().toStdString();
        }
    }
    EXPECT_FALSE(IsMapped("libQt6WebEngineCore"));
}

// Loaded late, the engine warns that it was started from a plug-in; its pages still load and
// reach the screen.
TEST(WebModuleTest, LoadedAfterTheApplicationItShowsAPageFromTheNetwork)
{
    ASSERT_FALSE(QCoreApplication::testAttribute(Qt::AA_ShareOpenGLContexts));
    EXPECT_FALSE(IsMapped("libQt6WebEngineCore")) << "the test program links no web engine";
    CTestHttpServer server;
    server.SetRoute("/red.html", {.getBody = "<html><head><title>Red</title></head>"
                                             "<body style=\"background:#ff0000\"></body></html>",
                                  .contentType = "text/html"});

    CWebEngineModule& module = CWebEngineModule::Instance();
    CWebViewFactory* pFactory = module.GetFactory();
    ASSERT_NE(pFactory, nullptr) << module.GetFailure().toStdString();
    EXPECT_TRUE(module.GetFailure().isEmpty());
    EXPECT_TRUE(IsMapped("libtalwick-webengine.so"));
    EXPECT_TRUE(IsMapped("libQt6WebEngineCore"));

    QWidget window;
    window.resize(320, 240);
    CWebView* pView = pFactory->CreateBrowser(&window);
    pView->GetWidget()->setGeometry(window.rect());
    window.show();
    QSignalSpy finished(pView->GetWidget(), SIGNAL(loadFinished(bool)));
    pView->ShowPage(QString::fromStdString(server.Url("/red.html")));
    ASSERT_TRUE(finished.wait(30000)) << "the page never finished loading";
    EXPECT_TRUE(finished.front().front().toBool());
    EXPECT_EQ(server.RequestedPaths().front(), "GET /red.html");
    const auto showsRed = [&window] {
        const QImage shot = window.screen()->grabWindow(window.winId()).toImage();
        return !shot.isNull() && shot.pixelColor(shot.width() / 2, shot.height() / 2) == QColor(255, 0, 0);
    };
    EXPECT_TRUE(QTest::qWaitFor(showsRed, 20000)) << "the page's red never reached the screen";
}

} // namespace
