// The banner's browser on a real web engine against a real server on the loopback interface.
#include "AppUtility.h"
#include "BannerBrowser.h"
#include "BannerWorker.h"
#include "TestHttpServer.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <cctype>
#include <optional>

namespace {

constexpr int kLoadTimeoutMs = 30000;

bool HasIdentityEncoding(std::string headers)
{
    std::transform(headers.begin(), headers.end(), headers.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return headers.find("accept-encoding: identity\r\n") != std::string::npos;
}

class BannerBrowserTest : public testing::Test
{
protected:
    BannerBrowserTest()
    {
        m_browser.resize(200, 90);
        m_browser.show();
    }
    // Shows address, or content as fetched from it, and waits for the load to end; its success.
    bool Show(const QString& address, const std::optional<QByteArray>& content = std::nullopt)
    {
        QSignalSpy finished(&m_browser, &QWebEngineView::loadFinished);
        if (content && !m_browser.ShowContent(address, *content))
            return false;
        if (!content)
            m_browser.ShowPage(address);
        return finished.wait(kLoadTimeoutMs) && finished.back().front().toBool();
    }
    const CTestHttpServer::Request* Find(const std::string& path) const
    {
        m_requests = m_server.Requests();
        const auto found = std::find_if(m_requests.begin(), m_requests.end(),
                                        [&](const CTestHttpServer::Request& request) { return request.path == path; });
        return found == m_requests.end() ? nullptr : &*found;
    }

    CTestHttpServer m_server;
    CBannerBrowser m_browser {QString::fromStdString(CBannerWorker::LocalPage())};
    mutable std::vector<CTestHttpServer::Request> m_requests;
};

TEST_F(BannerBrowserTest, ShowsOnlyThePageItIsGivenUncompressed)
{
    using Behaviour = CTestHttpServer::Behaviour;
    m_server.SetRoute("/page", {200, "<title>fetched</title>", 200, "", Behaviour::Answer, "", "text/html"});
    // Served compressed although it was asked for uncompressed: the web engine never
    // fetches a top-level page, so a server cannot slip the browser a bomb.
    const std::string bomb = GzipOfZeros(std::size_t {64} << 20);
    m_server.SetRoute("/bomb", {200, bomb, 200, bomb, Behaviour::Answer, "Content-Encoding: gzip\r\n", "text/html"});
    const struct
    {
        std::string address;
        std::optional<QByteArray> content;
        bool bLoads;
        const char* pszTitle;
    } cases[] = {
        {CBannerWorker::LocalPage(), std::nullopt, true, "Talwick keys"},
        // A web page shows as the bytes the worker checked, never as fetched again.
        {m_server.Url("/page"), QByteArray("<title>checked</title>"), true, "checked"},
        {m_server.Url("/page"), std::nullopt, false, nullptr},
        {m_server.Url("/bomb"), std::nullopt, false, nullptr},
        // Another file of the machine is no banner page.
        {"/etc/hostname", std::nullopt, false, nullptr},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.address + (test.content ? " as content" : ""));
        EXPECT_EQ(Show(QString::fromStdString(test.address), test.content), test.bLoads);
        if (test.pszTitle) {
            EXPECT_EQ(m_browser.title(), test.pszTitle);
        }
    }
    EXPECT_EQ(Find("/page"), nullptr);
    EXPECT_EQ(Find("/bomb"), nullptr);

    // Under the size cap, but beyond what the engine takes as content once percent-encoded:
    // refused, and the page shown stays.
    ASSERT_TRUE(Show(QString::fromStdString(m_server.Url("/page")), QByteArray("<title>checked</title>")));
    QByteArray large = "<title>large</title>" + QByteArray("<p> </p>").repeated(120000);
    ASSERT_LT(large.size(), static_cast<qsizetype>(CAppUtility::kMaxHttpBody));
    EXPECT_FALSE(m_browser.ShowContent(QString::fromStdString(m_server.Url("/page")), large));
    EXPECT_EQ(m_browser.title(), "checked");
}

TEST_F(BannerBrowserTest, APageCannotLeaveItselfNorUseOtherSchemes)
{
    const std::string socketUrl = "ws" + m_server.Url("/socket").substr(4);
    const std::string html = "<title>banner</title><img src='/image'><script>"
                             "new WebSocket('" + socketUrl + "');"
                             "location.href = '/elsewhere';"
                             "setTimeout(function () { location.href = '/page'; }, 100);"
                             "setTimeout(function () { new Image().src = '/marker'; }, 500);"
                             "</script>";
    m_server.SetRoute("/page", {200, html, 200, "", CTestHttpServer::Behaviour::Answer, "", "text/html"});
    const QString page = QString::fromStdString(m_server.Url("/page"));
    // The refused navigation may end a load too: the page's own load is seen by the marker,
    // asked for after the navigations and the socket were tried.
    m_browser.ShowContent(page, QByteArray::fromStdString(html));
    ASSERT_TRUE(QTest::qWaitFor([&] { return Find("/marker") != nullptr; }, kLoadTimeoutMs));
    EXPECT_EQ(Find("/elsewhere"), nullptr);
    EXPECT_EQ(Find("/socket"), nullptr);
    EXPECT_EQ(Find("/page"), nullptr) << "the page's own address is not fetched either";
    EXPECT_EQ(m_browser.title(), "banner");
    // What the page loads is asked for uncompressed.
    for (const char* pszPath : {"/image", "/marker"}) {
        ASSERT_NE(Find(pszPath), nullptr) << pszPath;
        EXPECT_TRUE(HasIdentityEncoding(Find(pszPath)->headers)) << pszPath << Find(pszPath)->headers;
    }
}

} // namespace
