// The banner's worker against a real list server, in a working folder of its own.
#include "AppUtility.h"
#include "BannerWorker.h"
#include "TestHttpServer.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <mutex>

namespace {

using Pages = std::vector<std::string>;
using Paths = std::vector<std::string>;

// The warnings of the "talwick.*" categories logged while it lives, as "category: text"; the
// worker logs from its thread.
class CWarningLog
{
public:
    // Empties the lines an earlier log left, as they are static, and keeps the handler it replaces
    // so that the destructor can put it back.
    CWarningLog()
    {
        std::lock_guard lock(s_mutex);
        s_lines.clear();
        s_previous = qInstallMessageHandler(&CWarningLog::Handle);
    }
    ~CWarningLog() { qInstallMessageHandler(s_previous); }
    std::vector<std::string> Lines() const
    {
        std::lock_guard lock(s_mutex);
        return s_lines;
    }

private:
    static void Handle(QtMsgType type, const QMessageLogContext& context, const QString& text)
    {
        // The category is checked for null before a string_view is made of it, which must not be
        // built from a null pointer. A find result other than 0 means the prefix is not at the
        // start.
        if (type != QtWarningMsg || !context.category || std::string_view(context.category).find("talwick.") != 0)
            return;
        std::lock_guard lock(s_mutex);
        s_lines.push_back(std::string(context.category) + ": " + text.toStdString());
    }

    // Static because Qt takes a plain function as message handler, with no object to pass along.
    // Two logs alive at once would share these lines, so use one at a time.
    static inline std::mutex s_mutex;
    static inline std::vector<std::string> s_lines;
    static inline QtMessageHandler s_previous = nullptr;
};

// Runs a worker in a temporary current folder, where the tests write the address file, against a
// local server. Navigations reach m_pages and m_contents through events posted to a receiver
// object, so nothing is recorded until the test delivers that receiver's events.
class BannerWorkerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.isValid());
        m_previousFolder = QDir::currentPath();
        QDir::setCurrent(m_folder.path());
    }
    // Leaves the temporary folder before m_folder, destroyed after this, removes it.
    void TearDown() override { QDir::setCurrent(m_previousFolder); }

    // "./adaddr.xml" naming the list at path of the server.
    void UseList(const std::string& path, const std::string& list)
    {
        // Two addresses are written and the last one counts, so the first is never asked for.
        std::ofstream("adaddr.xml") << "<adaddr><addr>http://unused/</addr><addr>" << m_server.Url(path)
                                    << "</addr></adaddr>";
        m_server.SetPage(path, list);
    }
    // A list whose group is enabled, its close of 2 standing before the addresses. They are
    // inserted as they are, so a caller must escape markup characters itself.
    std::string Group(std::initializer_list<std::string> addresses) const
    {
        std::string list = "<?xml version=\"1.0\"?>\n<banner><close>2</close>";
        for (const std::string& address : addresses)
            list += "<addr>" + address + "</addr>";
        return list + "</banner>";
    }
    void Start(CBannerWorker& worker, QObject& receiver)
    {
        worker.Start(&receiver, [this](const QString& address, const QByteArray& content) {
            m_pages.push_back(address.toStdString());
            m_contents.push_back(content.toStdString());
        });
    }
    // Waits for the worker to finish, then delivers the navigations queued for the receiver in the
    // order they were posted. The worker must not be stopped before that, or they are dropped.
    // Pages are appended to m_pages, so a test that runs twice clears it in between.
    Pages Run()
    {
        CBannerWorker worker;
        QObject receiver;
        Start(worker, receiver);
        worker.Wait();
        QCoreApplication::sendPostedEvents(&receiver);
        return m_pages;
    }

    const std::string m_localPage = CAppUtility().GetAppFolder() + "/adpublic.html";
    QTemporaryDir m_folder;
    QString m_previousFolder;
    CTestHttpServer m_server;
    Pages m_pages;
    std::vector<std::string> m_contents;
};

TEST_F(BannerWorkerTest, FreshInstallationShowsTheLocalPageWithoutRequests)
{
    // No address file exists here. The local page comes once at the start and once more because
    // there is no list to go on with.
    EXPECT_EQ(Run(), (Pages {m_localPage, m_localPage}));
    // The list file shipped beside the program names no address.
    ASSERT_TRUE(QFile::copy(QString::fromStdString(CAppUtility().GetAppFolder() + "/adaddr.xml"), "adaddr.xml"));
    m_pages.clear();
    EXPECT_EQ(Run(), (Pages {m_localPage, m_localPage}));
    EXPECT_TRUE(m_server.Requests().empty());
}

TEST_F(BannerWorkerTest, ListWithoutAnEnabledGroupTriesNothing)
{
    UseList("/list", "<banner><close>1</close><addr>" + m_server.Url("/a") + "</addr></banner>");
    m_server.SetPage("/a", "a");
    // The list was fetched and read, so the local page is not shown a second time, and the address
    // in the disabled group is never asked for.
    EXPECT_EQ(Run(), Pages {m_localPage});
    EXPECT_EQ(m_server.RequestedPaths(), Paths {"GET /list"});
}

TEST_F(BannerWorkerTest, BannerEndsOnTheLastListedPageThatAnswers)
{
    m_server.SetPage("/a", "a");
    // GET is answered with 405 and POST with 200 and "b", so this page is reached only by the
    // second method.
    m_server.SetRoute("/b", {405, "", 200, "b"});
    UseList("/list", Group({m_server.Url("/a"), m_server.Url("/b"), m_server.Url("/c")}));
    EXPECT_EQ(Run(), (Pages {m_localPage, m_server.Url("/a"), m_server.Url("/b")}));
    // Each page comes with the bytes that were checked (as lines); the local page with none.
    EXPECT_EQ(m_contents, (std::vector<std::string> {"", "a\r\n\r\n", "b\r\n\r\n"}));
    // A GET that fails is followed by a POST to the same address. Nothing is set up at /c, so both
    // fail there and /b stays as the last page.
    EXPECT_EQ(m_server.RequestedPaths(),
              (Paths {"GET /list", "GET /a", "GET /b", "POST /b", "GET /c", "POST /c"}));
}

TEST_F(BannerWorkerTest, ListedAddressesOtherThanWebPagesAreNeverShown)
{
    m_server.SetPage("/a", "a");
    // The markup in the data address is escaped to keep the list well formed; otherwise the whole
    // list would be dropped and the test would not reach the check of single addresses.
    UseList("/list", Group({"file://" + m_localPage, m_localPage, "javascript:alert(1)",
                            "data:text/html,&lt;b&gt;x&lt;/b&gt;", m_server.Url("/a")}));
    EXPECT_EQ(Run(), (Pages {m_localPage, m_server.Url("/a")}));
    EXPECT_EQ(m_server.RequestedPaths(), (Paths {"GET /list", "GET /a"}));
}

TEST_F(BannerWorkerTest, UnusableListsKeepTheLocalPage)
{
    m_server.SetPage("/a", "a");
    // The closing banner tag is left out, so the list arrives but cannot be read: one local page,
    // as for a list without a group.
    UseList("/list", "<banner><close>2</close><addr>" + m_server.Url("/a") + "</addr>");
    EXPECT_EQ(Run(), Pages {m_localPage});

    m_pages.clear();
    std::ofstream("adaddr.xml") << "<adaddr><addr>" << m_server.Url("/nolist") << "</addr></adaddr>";
    // Nothing is set up at /nolist, so here the fetch itself fails and the local page is shown
    // again.
    EXPECT_EQ(Run(), (Pages {m_localPage, m_localPage}));
}

TEST_F(BannerWorkerTest, CompressedListsAndPagesAreRefusedAndReported)
{
    // Far more than the size limit unpacked, far less packed.
    const std::string bomb = GzipOfZeros(std::size_t {256} << 20);
    m_server.SetRoute("/bomb", {200, bomb, 200, bomb, CTestHttpServer::Behaviour::Answer, "Content-Encoding: gzip\r\n"});
    m_server.SetPage("/good", "good");
    const std::string refused = "http response with content encoding gzip refused";
    const struct
    {
        const char* pszCase;
        std::string listPath;
        Pages pages;
        std::string warning;
    } cases[] = {
        // The local page is shown again, as for any list that cannot be fetched.
        {"list", "/bomb", {m_localPage, m_localPage},
         "talwick.web: The banner list " + m_server.Url("/bomb") + " could not be fetched: " + refused},
        // The page shown before stays.
        {"page", "/list", {m_localPage, m_server.Url("/good")},
         "talwick.web: The banner page " + m_server.Url("/bomb") + " could not be fetched: " + refused},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.pszCase);
        UseList("/list", Group({m_server.Url("/good"), m_server.Url("/bomb")}));
        // Replaces the address file UseList has just written, while /list stays on the server. The
        // "list" case points straight at /bomb, the "page" case at the good list that names /bomb
        // as its second page.
        std::ofstream("adaddr.xml") << "<adaddr><addr>" << m_server.Url(test.listPath) << "</addr></adaddr>";
        m_pages.clear();
        // Made anew for each case, before the worker starts, so that it holds this run's warnings
        // alone.
        const CWarningLog log;
        EXPECT_EQ(Run(), test.pages);
        EXPECT_EQ(log.Lines(), std::vector<std::string> {test.warning});
    }
}

// A list or a page that trickles in would hold the banner for ever: each is cut off at the
// time limit and reported, and the banner goes on as for any that cannot be fetched.
TEST_F(BannerWorkerTest, ListsAndPagesThatTrickleAreCutOffAndReported)
{
    m_server.SetRoute("/trickle", {200, "", 200, "", CTestHttpServer::Behaviour::Trickle});
    m_server.SetPage("/good", "good");
    // Long enough for the list and the pages that answer at once, on a busy machine too.
    const std::chrono::milliseconds limit(2000 * std::max(1, qEnvironmentVariableIntValue("TALWICK_TEST_WAIT_SCALE")));
    const std::string cutOff = "http request not finished within " + std::to_string(limit.count()) + " ms";
    const struct
    {
        const char* pszCase;
        std::string listPath;
        Pages pages;
        std::string warning;
    } cases[] = {
        {"list", "/trickle", {m_localPage, m_localPage},
         "talwick.web: The banner list " + m_server.Url("/trickle") + " could not be fetched: " + cutOff},
        {"page", "/list", {m_localPage, m_server.Url("/good")},
         "talwick.web: The banner page " + m_server.Url("/trickle") + " could not be fetched: " + cutOff},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.pszCase);
        UseList("/list", Group({m_server.Url("/good"), m_server.Url("/trickle")}));
        std::ofstream("adaddr.xml") << "<adaddr><addr>" << m_server.Url(test.listPath) << "</addr></adaddr>";
        m_pages.clear();
        const CWarningLog log;
        // The steps of Run(), written out because this worker needs the short limit.
        CBannerWorker worker(limit);
        QObject receiver;
        Start(worker, receiver);
        worker.Wait();
        QCoreApplication::sendPostedEvents(&receiver);
        EXPECT_EQ(m_pages, test.pages);
        EXPECT_EQ(log.Lines(), std::vector<std::string> {test.warning});
    }
}

TEST_F(BannerWorkerTest, StoppingWhileTheListHangsEndsPromptly)
{
    std::ofstream("adaddr.xml") << "<adaddr><addr>" << m_server.Url("/hang") << "</addr></adaddr>";
    m_server.SetRoute("/hang", {200, "", 200, "", CTestHttpServer::Behaviour::Hang});
    CBannerWorker worker;
    QObject receiver;
    Start(worker, receiver);
    // Makes sure the request has reached the server, so that Stop() meets a fetch in progress and
    // not a worker that has yet to begin.
    ASSERT_TRUE(m_server.WaitForRequests(1));
    // Delivers the first local page now, since navigations still queued when the worker is stopped
    // are dropped.
    QCoreApplication::sendPostedEvents(&receiver);

    const auto start = std::chrono::steady_clock::now();
    worker.Stop();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    // Would deliver anything posted around the stop. The single page expected below shows that a
    // stopped fetch does not bring the local page back as a failed one does.
    QCoreApplication::sendPostedEvents(&receiver);
    EXPECT_EQ(m_pages, Pages {m_localPage});
    EXPECT_EQ(m_server.RequestedPaths(), Paths {"GET /hang"});
}

TEST_F(BannerWorkerTest, NavigationsArrivingLateAreDropped)
{
    {
        // The receiver is gone before its navigations run.
        CBannerWorker worker;
        // On the heap, so that it can be destroyed while the worker still exists and its
        // navigations are still queued.
        auto* pReceiver = new QObject;
        Start(worker, *pReceiver);
        worker.Wait();
        delete pReceiver;
        // Qt discards the events posted to a deleted object; this would run any navigation queued
        // elsewhere.
        QCoreApplication::processEvents();
    }
    {
        // The worker was stopped before they run.
        CBannerWorker worker;
        QObject receiver;
        Start(worker, receiver);
        worker.Wait();
        worker.Stop();
        // The receiver is alive this time and its queue is delivered, so it is the stop that must
        // keep the navigations from being recorded.
        QCoreApplication::sendPostedEvents(&receiver);
    }
    EXPECT_TRUE(m_pages.empty());
}

} // namespace
