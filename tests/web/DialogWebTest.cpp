// The web panel and the browser control, on a real web engine under a virtual X server.
#include "AppUtility.h"
#include "DialogWeb.h"

#include <gtest/gtest.h>

#include <QLayout>
#include <QSignalSpy>
#include <QTest>
#include <QUrl>
#include <QWidget>

namespace {

const QString kAppFolder = QString::fromStdString(CAppUtility().GetAppFolder());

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
        EXPECT_EQ(panel.m_browser.page()->requestedUrl(), test.url);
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
    EXPECT_EQ(panel.m_browser.parentWidget(), pHost);
    for (const QSize size : {QSize(640, 480), QSize(1025, 677), QSize(300, 200)}) {
        panel.resize(size);
        pHost->layout()->activate();
        EXPECT_EQ(pHost->geometry(), QRect(QPoint(0, 0), size));
        EXPECT_EQ(panel.m_browser.geometry(), QRect(QPoint(0, 0), size));
    }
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

} // namespace
