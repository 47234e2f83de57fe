// The web panel and the banner in the real main window: what they show, when, and that a
// banner request that never ends does not hold up closing.

#include "AppUtility.h"
#include "BannerBrowser.h"
#include "KeyGuide.h"
#include "MainWindowControls.h"
#include "MainWindowFixture.h"
#include "NoticeLabel.h"
#include "TestHttpServer.h"
#include "UserNotice.h"
#include "VideoWindow.h"
#include "WebBrowser2.h"

#include <QElapsedTimer>
#include <QFile>
#include <QLoggingCategory>
#include <QScreen>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QWebEngineView>

#include <unistd.h>

Q_LOGGING_CATEGORY(lcWebWireTest, "talwick.test.webwire")

namespace {

constexpr int kModeWeb = 1028;

void WriteFile(const QString& path, const QByteArray& content)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(content), content.size());
}

QUrl AppFileUrl(const char* pszName)
{
    return QUrl(QStringLiteral("file://%1/%2").arg(QString::fromStdString(CAppUtility().GetAppFolder()),
                                                   QString::fromLatin1(pszName)));
}

class WebWireTest : public MainWindowTest
{
protected:
    CBannerBrowser* Banner() const { return Control(1029)->findChild<CBannerBrowser*>(); }
    CKeyGuide* BannerGuide() const { return Control(1029)->findChild<CKeyGuide*>(); }
    // The web engine's views in the window, and its helper processes among the children of
    // this process.
    bool HasWebEngine() const
    {
        if (m_pDlg->findChild<QWebEngineView*>())
            return true;
        QFile children(QStringLiteral("/proc/self/task/%1/children").arg(getpid()));
        if (!children.open(QIODevice::ReadOnly))
            return false;
        for (const QByteArray& pid : children.readAll().split(' ')) {
            QFile command(QStringLiteral("/proc/%1/cmdline").arg(QString::fromLatin1(pid.trimmed())));
            if (!pid.trimmed().isEmpty() && command.open(QIODevice::ReadOnly) && command.readAll().contains("QtWebEngineProcess"))
                return true;
        }
        return false;
    }
    void WriteBannerList(const std::string& listUrl)
    {
        WriteFile(m_workingFolder.Path() + "/adaddr.xml",
                  QByteArray::fromStdString("<?xml version=\"1.0\"?><adaddr><addr>" + listUrl + "</addr></adaddr>"));
    }
};

// With the settings of a fresh installation nothing starts the web engine: the banner's key
// guide is drawn by the window itself, and web mode shows it too.
TEST_F(WebWireTest, DefaultSettingsShowTheKeyGuideWithoutTheWebEngine)
{
    ASSERT_TRUE(QFile::copy(QString::fromStdString(CAppUtility().GetAppFolder()) + "/adaddr.xml",
                            m_workingFolder.Path() + "/adaddr.xml"));
    Start();
    EXPECT_TRUE(WaitForFrame());
    ASSERT_TRUE(WaitFor([&] { return m_pDlg->m_nFolderListings > 0; }));   // the start-up steps ran
    ASSERT_NE(BannerGuide(), nullptr);
    EXPECT_TRUE(BannerGuide()->isVisible());
    EXPECT_TRUE(BannerGuide()->text().contains("Zoom"));
    EXPECT_EQ(BannerGuide()->size(), QSize(200, 90));

    Press(Qt::Key_3, Qt::ControlModifier);
    ASSERT_EQ(m_pDlg->GetModes().GetMode(), 2);
    EXPECT_TRUE(m_pDlg->m_pWebPanel->isVisible());
    EXPECT_TRUE(m_pDlg->m_pWebPanel->GetGuide()->isVisible());
    EXPECT_FALSE(HasWebEngine());
}

// A listed remote banner page still loads, in a web view of its own.
TEST_F(WebWireTest, ARemoteBannerPageLoadsInAWebView)
{
    CTestHttpServer server;
    server.SetRoute("/banner", {200, "<title>remote banner</title>", 200, "", CTestHttpServer::Behaviour::Answer, "",
                                "text/html"});
    server.SetRoute("/list.xml", {200, "<?xml version=\"1.0\"?><list><close>2</close><addr>" + server.Url("/banner")
                                      + "</addr></list>", 200, "", CTestHttpServer::Behaviour::Answer, "", "text/xml"});
    WriteBannerList(server.Url("/list.xml"));
    Start();
    ASSERT_TRUE(WaitFor([&] { return Banner() && Banner()->title() == "remote banner"; }));
    EXPECT_TRUE(Banner()->isVisible());
    EXPECT_FALSE(BannerGuide()->isVisible());
}

// The banner shows the bytes that were checked against the size cap: a server that answers
// the check with a small page and a second fetch with a page far beyond the cap gets no
// second fetch, and the small page is what shows.
TEST_F(WebWireTest, TheBannerShowsThePageItCheckedWithoutFetchingItAgain)
{
    CTestHttpServer server;
    CTestHttpServer::Route banner {200, "<title>checked</title>", 200, "", CTestHttpServer::Behaviour::Answer, "",
                                   "text/html"};
    banner.laterGetBody = "<title>fetched again</title>" + std::string(CAppUtility::kMaxHttpBody * 4, ' ');
    server.SetRoute("/banner", banner);
    server.SetRoute("/list.xml", {200, "<?xml version=\"1.0\"?><list><close>2</close><addr>" + server.Url("/banner")
                                      + "</addr></list>", 200, "", CTestHttpServer::Behaviour::Answer, "", "text/xml"});
    WriteBannerList(server.Url("/list.xml"));
    Start();
    ASSERT_TRUE(WaitFor([&] { return Banner() && Banner()->title() == "checked"; }));
    // A load from the network would have come by now, with the view's own load.
    ASSERT_TRUE(WaitFor([&] { return !Banner()->page()->isLoading(); }));
    EXPECT_EQ(server.RequestedPaths(), (std::vector<std::string> {"GET /list.xml", "GET /banner"}));
}

// Web mode with no page set is no dead end: the guide shows and a named 2D button, reached
// by the keyboard, leads back.
TEST_F(WebWireTest, WebModeWithoutAPageOffersAWayBackTo2D)
{
    Start();
    ASSERT_TRUE(WaitForFrame());
    Press(Qt::Key_3, Qt::ControlModifier);
    ASSERT_EQ(m_pDlg->GetModes().GetMode(), 2);
    QWidget* pBack = Control(IDC_MODE2D);
    ASSERT_TRUE(pBack->isVisible());
    EXPECT_TRUE(pBack->isEnabled());
    EXPECT_TRUE(pBack->accessibleName().contains("2D")) << pBack->accessibleName().toStdString();
    EXPECT_GE(pBack->width(), 44);
    EXPECT_GE(pBack->height(), 44);
    // A stop of the Tab key's round (shown, enabled, taking focus by Tab), pressed with the
    // space bar.
    bool bTabStop = false;
    for (QWidget* pWidget = m_pDlg->nextInFocusChain(); pWidget != m_pDlg.get(); pWidget = pWidget->nextInFocusChain()) {
        if (pWidget == pBack)
            bTabStop = pWidget->isVisible() && pWidget->isEnabled() && (pWidget->focusPolicy() & Qt::TabFocus);
    }
    EXPECT_TRUE(bTabStop);
    QTest::keyClick(pBack, Qt::Key_Space);
    EXPECT_EQ(m_pDlg->GetModes().GetMode(), 0);
    EXPECT_TRUE(Is2DReady());
    EXPECT_FALSE(m_pDlg->m_pWebPanel->isVisible());
    EXPECT_TRUE(m_pDlg->m_engine.GetVideoWindow()->isVisible());
}

TEST_F(WebWireTest, WebModeShowsTheWebSettingPageAnd2DModeHidesIt)
{
    WriteFile(m_workingFolder.Path() + "/config.xml",
              "<?xml version=\"1.0\" encoding=\"utf-8\"?><orvanta><web>adpublic.html</web></orvanta>");
    Start();
    // The page is opened once the start-up timer ran, while the panel is still hidden.
    ASSERT_TRUE(WaitFor([&] {
        return m_pDlg->m_pWebPanel->GetBrowser()
               && qobject_cast<CWebBrowser2*>(m_pDlg->m_pWebPanel->GetBrowser()->GetWidget())->url() == AppFileUrl("adpublic.html");
    }));
    CDialogWeb& web = *m_pDlg->m_pWebPanel;
    EXPECT_FALSE(web.isVisible());

    Press(Qt::Key_3, Qt::ControlModifier);
    EXPECT_EQ(m_pDlg->GetModes().GetMode(), 2);
    EXPECT_TRUE(web.isVisible());
    EXPECT_FALSE(m_pDlg->m_p2DPanel->isVisible());
    EXPECT_EQ(web.geometry(), QRect(80, 15, m_pDlg->width() - 75, m_pDlg->height() - 15));

    Press(Qt::Key_1, Qt::ControlModifier);
    EXPECT_TRUE(Is2DReady());
    EXPECT_FALSE(web.isVisible());

    m_pDlg->OnCommand(kModeWeb);
    EXPECT_TRUE(web.isVisible());
    EXPECT_FALSE(m_pDlg->m_p2DPanel->isVisible());
}

TEST_F(WebWireTest, ClosingDuringAHangingBannerRequestIsPromptAndSavesTheSettings)
{
    // A server that takes the connection and never answers.
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    WriteFile(m_workingFolder.Path() + "/adaddr.xml",
              QStringLiteral("<?xml version=\"1.0\"?><adaddr><addr>http://127.0.0.1:%1/list.xml</addr></adaddr>")
                  .arg(server.serverPort())
                  .toUtf8());
    Start();
    ASSERT_TRUE(WaitFor([&] { return server.hasPendingConnections(); }));
    QTcpSocket* pSocket = server.nextPendingConnection();
    ASSERT_TRUE(WaitFor([&] { return pSocket->bytesAvailable() > 0; }));   // the request was sent

    QElapsedTimer timer;
    timer.start();
    m_pDlg->DestroyWindow();
    EXPECT_LT(timer.elapsed(), TestWaitMs(5000));
    m_pDlg.reset();
    EXPECT_TRUE(QFile::exists(m_workingFolder.Path() + "/config.xml"));
}

// A web view makes Qt draw the whole main window through OpenGL (a native window for the picture
// alone then shows black): the picture and a notice over it must still reach the screen.
TEST_F(WebWireTest, WithAWebViewThePictureAndANoticeOverItReachTheScreen)
{
    WriteFile(m_workingFolder.Path() + "/config.xml",
              "<?xml version=\"1.0\" encoding=\"utf-8\"?><orvanta><web>adpublic.html</web></orvanta>");
    Start();
    ASSERT_TRUE(WaitFor([&] { return m_pDlg->m_pWebPanel->GetBrowser() != nullptr; }));
    ASSERT_TRUE(WaitForFrame());
    // The share of dark pixels the screen shows in a rectangle of a widget.
    const auto darkShare = [&](const QWidget* pWidget, QRect area) {
        const QPoint origin = pWidget->mapToGlobal(area.topLeft());
        const QImage shot = m_pDlg->screen()
                                ->grabWindow(0, origin.x(), origin.y(), area.width(), area.height())
                                .toImage()
                                .convertToFormat(QImage::Format_Grayscale8);
        long long nDark = 0;
        for (int y = 0; y < shot.height(); ++y) {
            for (int x = 0; x < shot.width(); ++x)
                nDark += shot.constScanLine(y)[x] < 80;
        }
        return shot.isNull() ? 1.0 : double(nDark) / (double(shot.width()) * shot.height());
    };
    const CVideoWindow* pVideo = m_pDlg->m_engine.GetVideoWindow();
    // The document camera films dark print on light paper.
    EXPECT_TRUE(WaitFor([&] { return darkShare(pVideo, QRect(0, 0, pVideo->width(), 40)) < 0.5; }));

    ReportFailure(lcWebWireTest(), QStringLiteral("A notice over the picture"));
    const auto* pNotice = Control(IDC_PICTURE)->findChild<CNoticeLabel*>();
    ASSERT_NE(pNotice, nullptr);
    ASSERT_TRUE(pNotice->isVisible());
    // White on black: most of it dark, not the light paper under it.
    EXPECT_TRUE(WaitFor([&] { return darkShare(pNotice, pNotice->rect()) > 0.6; }));
}

// A remote banner is drawn by the web engine in a window of its own beside the picture: both
// reach the screen.
TEST_F(WebWireTest, ARemoteBannerAndThePictureBesideItReachTheScreen)
{
    CTestHttpServer server;
    server.SetRoute("/banner", {200, "<title>red</title><body style=\"background:#ff0000\"></body>", 200, "",
                                CTestHttpServer::Behaviour::Answer, "", "text/html"});
    server.SetRoute("/list.xml", {200, "<?xml version=\"1.0\"?><list><close>2</close><addr>" + server.Url("/banner")
                                      + "</addr></list>", 200, "", CTestHttpServer::Behaviour::Answer, "", "text/xml"});
    WriteBannerList(server.Url("/list.xml"));
    Start();
    ASSERT_TRUE(WaitForFrame());
    ASSERT_TRUE(WaitFor([&] { return Banner() && Banner()->title() == "red"; }));
    // The centre of a widget's rectangle as the screen shows it.
    const auto shownCentre = [&](const QWidget* pWidget) {
        const QPoint centre = pWidget->mapToGlobal(pWidget->rect().center());
        return m_pDlg->screen()->grabWindow(0, centre.x(), centre.y(), 1, 1).toImage().pixelColor(0, 0);
    };
    EXPECT_TRUE(WaitFor([&] { return shownCentre(Banner()) == QColor(255, 0, 0); }))
        << "the banner shows " << shownCentre(Banner()).name().toStdString();
    // The document camera films dark print on light paper: not black, not the banner's red.
    const CVideoWindow* pVideo = m_pDlg->m_engine.GetVideoWindow();
    EXPECT_TRUE(WaitFor([&] {
        const QColor shown = shownCentre(pVideo);
        return shown.lightness() > 80 && shown != QColor(255, 0, 0);
    })) << "the picture shows " << shownCentre(pVideo).name().toStdString();
}

} // namespace
