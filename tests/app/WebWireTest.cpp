// The web panel and the banner in the real main window: what they show, when, and that a
// banner request that never ends does not hold up closing.

#include "AppUtility.h"
#include "MainWindowFixture.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>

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
    CWebBrowser2* Banner() const { return Control(1029)->findChild<CWebBrowser2*>(); }
};

TEST_F(WebWireTest, BannerShowsTheLocalPageAfterTheFirstFrame)
{
    ASSERT_TRUE(QFile::copy(QString::fromStdString(CAppUtility().GetAppFolder()) + "/adaddr.xml",
                            m_workingFolder.Path() + "/adaddr.xml"));
    Start();
    EXPECT_TRUE(WaitForFrame());
    ASSERT_TRUE(WaitFor([&] { return Banner() && Banner()->url() == AppFileUrl("adpublic.html"); }));
    EXPECT_TRUE(Banner()->isVisible());
    EXPECT_EQ(Banner()->size(), QSize(200, 90));
}

TEST_F(WebWireTest, WebModeShowsTheWebSettingPageAnd2DModeHidesIt)
{
    WriteFile(m_workingFolder.Path() + "/config.xml",
              "<?xml version=\"1.0\" encoding=\"utf-8\"?><orvanta><web>adpublic.html</web></orvanta>");
    Start();
    // The page is opened once the start-up timer ran, while the panel is still hidden.
    ASSERT_TRUE(WaitFor([&] {
        return m_pDlg->m_pWebPanel && m_pDlg->m_pWebPanel->m_browser.url() == AppFileUrl("adpublic.html");
    }));
    CDialogWeb& web = *m_pDlg->m_pWebPanel;
    EXPECT_FALSE(web.isVisible());

    Press(Qt::Key_3, Qt::ControlModifier);
    EXPECT_EQ(m_pDlg->GetMode(), 2);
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

} // namespace
