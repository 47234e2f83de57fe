// The web panel and the browser control, on a real web engine under a virtual X server.
#include "AppUtility.h"
#include "DialogWeb.h"
#include "KeyGuide.h"
#include "UserNotice.h"
#include "WebBrowser2.h"
#include "WebView.h"

#include <gtest/gtest.h>

#include <QLayout>
#include <QSignalSpy>
#include <QTest>
#include <QUrl>
#include <QWebEngineView>
#include <QWidget>

#include <algorithm>
#include <cmath>

#include <unistd.h>

namespace {

const QString kAppFolder = QString::fromStdString(CAppUtility().GetAppFolder());

// The panel's browser as the web engine's view; null while there is none.
QWebEngineView* View(const CDialogWeb& panel)
{
    return panel.GetBrowser() ? qobject_cast<QWebEngineView*>(panel.GetBrowser()->GetWidget()) : nullptr;
}

TEST(DialogWebTest, OpenPageTakesWebAddressesAsTheyAreAndTheRestAsProgramFiles)
{
    QWidget mainWindow;
    CDialogWeb panel;
    ASSERT_TRUE(panel.Create(&mainWindow));
    const struct
    {
        QString text;
        QUrl url;
    } cases[] = {
        {"Help/index.htm", QUrl::fromLocalFile(kAppFolder + "/Help/index.htm")},
        {"HTTP://127.0.0.1:9/Page.html", QUrl("http://127.0.0.1:9/Page.html")},
        {"https://127.0.0.1:9/", QUrl("https://127.0.0.1:9/")},
        {"hTtP://127.0.0.1:9/x", QUrl("http://127.0.0.1:9/x")},
        {"ht", QUrl::fromLocalFile(kAppFolder + "/ht")},
        {"httx.html", QUrl::fromLocalFile(kAppFolder + "/httx.html")},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.text.toStdString());
        EXPECT_EQ(panel.OpenPage(test.text), 1);
        ASSERT_NE(View(panel), nullptr);
        EXPECT_EQ(View(panel)->page()->requestedUrl(), test.url);
    }
}

TEST(DialogWebTest, BrowserFillsThePanelOnEverySize)
{
    QWidget mainWindow;
    CDialogWeb panel;
    EXPECT_EQ(panel.m_bInitialized, 0);
    ASSERT_TRUE(panel.Create(&mainWindow));
    EXPECT_EQ(panel.m_bInitialized, 1);
    mainWindow.resize(1200, 800);
    mainWindow.show();
    panel.show();
    QWidget* pHost = panel.GetDlgItem(CDialogWeb::IDC_WEBBROWSER);
    ASSERT_NE(pHost, nullptr);
    // The key guide until a page is opened, then the browser in its place.
    EXPECT_EQ(panel.GetBrowser(), nullptr);
    const auto fills = [&](QWidget* pContent) {
        ASSERT_NE(pContent, nullptr);
        EXPECT_EQ(pContent->parentWidget(), pHost);
        EXPECT_TRUE(pContent->isVisible());
        for (const QSize size : {QSize(640, 480), QSize(1025, 677), QSize(300, 200)}) {
            panel.resize(size);
            pHost->layout()->activate();
            EXPECT_EQ(pHost->geometry(), QRect(QPoint(0, 0), size));
            EXPECT_EQ(pContent->geometry(), QRect(QPoint(0, 0), size));
        }
    };
    fills(panel.GetGuide());
    panel.OpenPage(QStringLiteral("adpublic.html"));
    fills(View(panel));
    EXPECT_FALSE(panel.GetGuide()->isVisible());
}

TEST(DialogWebTest, BrowserShowsTheLocalBannerPage)
{
    CWebBrowser2 browser;
    browser.resize(200, 90);
    browser.show();
    QSignalSpy finished(&browser, &QWebEngineView::loadFinished);
    browser.Navigate(kAppFolder + "/adpublic.html");
    ASSERT_TRUE(finished.wait(30000));
    EXPECT_TRUE(finished.front().front().toBool());
    EXPECT_EQ(browser.title(), "Talwick keys");
    EXPECT_EQ(browser.url(), QUrl::fromLocalFile(kAppFolder + "/adpublic.html"));

    // All of it fits the banner's box: no scroll bar, nothing cut off at the side.
    QSize content;
    browser.page()->runJavaScript(QStringLiteral("[document.documentElement.scrollWidth,"
                                                 " document.documentElement.scrollHeight]"),
                                  [&content](const QVariant& result) {
                                      const QVariantList sizes = result.toList();
                                      if (sizes.size() == 2)
                                          content = QSize(sizes[0].toInt(), sizes[1].toInt());
                                  });
    ASSERT_TRUE(QTest::qWaitFor([&content] { return content.isValid(); }, 30000));
    EXPECT_LE(content.width(), 200);
    EXPECT_LE(content.height(), 90);
}

// The web engine ends the process when it starts as root with its sandbox on: the panel does
// not make a browser then, and says why on itself and to the user.
TEST(DialogWebTest, AsRootWithTheSandboxOnThePanelSaysWhyItShowsNoPage)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "only root is refused";
    const QByteArray sandboxSwitch = qgetenv("QTWEBENGINE_DISABLE_SANDBOX");
    qunsetenv("QTWEBENGINE_DISABLE_SANDBOX");
    QWidget mainWindow;
    CDialogWeb panel;
    ASSERT_TRUE(panel.Create(&mainWindow));
    EXPECT_EQ(panel.OpenPage(QStringLiteral("http://127.0.0.1:9/")), 1);
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", sandboxSwitch);
    EXPECT_EQ(panel.GetBrowser(), nullptr);
    EXPECT_EQ(panel.findChild<QWebEngineView*>(), nullptr);
    const QString told = CUserNotice::Instance().GetLastText();
    EXPECT_TRUE(told.contains("http://127.0.0.1:9/")) << told.toStdString();
    EXPECT_TRUE(told.contains("root")) << told.toStdString();
    EXPECT_EQ(panel.GetGuide()->text(), told);
}

// The key guide is drawn without the web engine and, like the page, fits the banner's box.
TEST(KeyGuideTest, ShowsTheLocalPageInTheBannersBoxWithoutAWebView)
{
    CKeyGuide guide;
    guide.resize(200, 90);
    guide.show();
    for (const char* pszKey : {"Zoom", "Contrast", "Freeze", "Capture", "Full", "Camera", "2D/3D/Web"})
        EXPECT_TRUE(guide.text().contains(pszKey)) << pszKey;
    EXPECT_EQ(guide.textFormat(), Qt::RichText);
    EXPECT_LE(guide.sizeHint().width(), 200);
    EXPECT_LE(guide.sizeHint().height(), 90);
    // The brightest text against the background, as drawn: at least 7:1.
    const QImage picture = guide.grab().toImage();
    const auto luminance = [](QColor colour) {
        const auto linear = [](float c) { return c <= 0.03928f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); };
        return 0.2126f * linear(colour.redF()) + 0.7152f * linear(colour.greenF()) + 0.0722f * linear(colour.blueF());
    };
    const float background = luminance(picture.pixelColor(picture.width() - 1, picture.height() - 1));
    float text = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x)
            text = std::max(text, luminance(picture.pixelColor(x, y)));
    }
    EXPECT_GE((text + 0.05f) / (background + 0.05f), 7.0f);
}

} // namespace
