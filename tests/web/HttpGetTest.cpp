// The HTTP fetch against a real server on the loopback interface.
#include "AppUtility.h"
#include "TestHttpServer.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <netinet/in.h>
#include <unistd.h>

namespace {

using Behaviour = CTestHttpServer::Behaviour;

// One exchange: how the server answers a path and what the fetch must report. requests lists verb
// and path in order of arrival; a POST in it means that the GET before it did not succeed.
struct HttpCase
{
    const char* pszPath;
    CTestHttpServer::Route route;
    int nSuccess;
    std::string expected;
    std::vector<std::string> requests;
};

TEST(HttpGetTest, AnswersOfTheServer)
{
    const std::string oneMiB(CAppUtility::kMaxHttpBody, 'a');
    // Unpacks to 64 * 1048576 = 67108864 bytes but is sent below the limit, so the /gzip row can
    // fail only on its encoding, not on its size.
    const std::string gzipBomb = GzipOfZeros(std::size_t {64} << 20);
    ASSERT_LT(gzipBomb.size(), CAppUtility::kMaxHttpBody) << "within the size limit";
    // A successful text has every line ended by CR LF, whether it came with LF, CR LF or nothing,
    // and one more CR LF after the last; an empty body is just that CR LF. When both attempts
    // fail, the code reported is the second one's: 503 and then 403 gives 403.
    const HttpCase cases[] = {
        {"/lines", {200, "one\ntwo\r\nthree", 200, "post"}, 1, "one\r\ntwo\r\nthree\r\n\r\n", {"GET /lines"}},
        {"/ended", {200, "one\n\ntwo\n", 200, ""}, 1, "one\r\n\r\ntwo\r\n\r\n", {"GET /ended"}},
        {"/empty", {200, "", 200, "post"}, 1, "\r\n", {"GET /empty"}},
        // Only the second attempt's body, nothing of the first one's refusal.
        {"/postonly", {405, "no GET here", 200, "posted\n"}, 1, "posted\r\n\r\n", {"GET /postonly", "POST /postonly"}},
        {"/missing", {404, "gone", 404, "gone"}, 0, "http request was wrong!:404", {"GET /missing", "POST /missing"}},
        {"/getonly", {200, "fine", 500, "x"}, 1, "fine\r\n\r\n", {"GET /getonly"}},
        {"/posterror", {503, "", 403, ""}, 0, "http request was wrong!:403", {"GET /posterror", "POST /posterror"}},
        {"/full", {200, oneMiB, 200, ""}, 1, oneMiB + "\r\n\r\n", {"GET /full"}},
        {"/identity", {200, "plain", 200, "", Behaviour::Answer, "Content-Encoding: identity\r\n"}, 1,
         "plain\r\n\r\n", {"GET /identity"}},
        // A compressed body is refused whatever its size, so that nothing unpacks it.
        {"/gzip", {200, gzipBomb, 200, gzipBomb, Behaviour::Answer, "Content-Encoding: gzip\r\n"}, 0,
         "http response with content encoding gzip refused", {"GET /gzip", "POST /gzip"}},
        {"/brotli", {405, "", 200, "x", Behaviour::Answer, "content-encoding:  BR \r\n"}, 0,
         "http response with content encoding br refused", {"GET /brotli", "POST /brotli"}},
    };
    for (const HttpCase& test : cases) {
        SCOPED_TRACE(test.pszPath);
        // A new server for each row: connections count from 1 again and the request list holds
        // nothing of the row before.
        CTestHttpServer server;
        server.SetRoute(test.pszPath, test.route);
        // Neither outcome, so a fetch that leaves the flag unset fails the row.
        int nSuccess = -1;
        EXPECT_EQ(CAppUtility().HttpGet(server.Url(test.pszPath), nSuccess), test.expected);
        EXPECT_EQ(nSuccess, test.nSuccess);
        EXPECT_EQ(server.RequestedPaths(), test.requests);
        // The second attempt reuses the first one's connection, unless the first answer was
        // refused before its body was read past.
        if (test.nSuccess || test.route.headers.empty()) {
            for (const CTestHttpServer::Request& request : server.Requests())
                EXPECT_EQ(request.nConnection, 1);
        }
    }
}

TEST(HttpGetTest, AddressesThatAreNotPlainHttpMakeNoRequest)
{
    CTestHttpServer server;
    server.SetPage("/page", "hello");
    // Without its first 7 characters the address is just host and port. The last address below
    // therefore names the live server and lacks only the scheme.
    const std::string port = server.Url("").substr(std::string("http://").size());
    const std::string addresses[] = {"https://" + port + "/page", "ftp://" + port + "/page",
                                     "file:///etc/hostname", "javascript:alert(1)", "ht", "", port + "/page"};
    for (const std::string& address : addresses) {
        SCOPED_TRACE(address);
        int nSuccess = -1;
        EXPECT_EQ(CAppUtility().HttpGet(address, nSuccess), "");
        EXPECT_EQ(nSuccess, 0);
    }
    EXPECT_TRUE(server.Requests().empty());
    int nSuccess = 0;
    // The counter-check: the same server answers once the scheme is http, in capitals too, so the
    // empty list above is not due to a server out of reach.
    EXPECT_EQ(CAppUtility().HttpGet("HTTP://" + port + "/page", nSuccess), "hello\r\n\r\n");
    EXPECT_EQ(nSuccess, 1);
}

TEST(HttpGetTest, RefusedConnectionGivesTheTransferError)
{
    // A port that was just free and has no listener.
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0, left by the zeroed address, lets the system pick a free port; getsockname then reads
    // back which one.
    bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t nLength = sizeof address;
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &nLength);
    close(fd);

    int nSuccess = -1;
    const std::string text =
        CAppUtility().HttpGet("http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/", nSuccess);
    EXPECT_EQ(nSuccess, 0);
    EXPECT_NE(text.find("Couldn't connect to server"), std::string::npos) << text;
    EXPECT_LE(text.size(), 254u);
}

TEST(HttpGetTest, BodyAboveTheCapFails)
{
    CTestHttpServer server;
    server.SetRoute("/endless", {200, "", 200, "", Behaviour::Endless});
    // One byte more than the /full row of AnswersOfTheServer, which still succeeds.
    server.SetPage("/big", std::string(CAppUtility::kMaxHttpBody + 1, 'b'));
    for (const char* pszPath : {"/endless", "/big"}) {
        int nSuccess = -1;
        EXPECT_EQ(CAppUtility().HttpGet(server.Url(pszPath), nSuccess),
                  "http response larger than 1048576 bytes");
        EXPECT_EQ(nSuccess, 0);
    }
}

// Data that keeps coming too slowly to ever finish, and a server that sends nothing: both
// end at the time limit, for both attempts together, and say so.
TEST(HttpGetTest, ARequestEndsAtItsTimeLimit)
{
    CTestHttpServer server;
    // At 2 bytes every half second the announced 1000000 bytes would take 250000 seconds, so the
    // body cannot complete within the limit.
    server.SetRoute("/trickle", {200, "", 200, "", Behaviour::Trickle});
    server.SetRoute("/hang", {200, "", 200, "", Behaviour::Hang});
    for (const char* pszPath : {"/trickle", "/hang"}) {
        SCOPED_TRACE(pszPath);
        int nSuccess = -1;
        EXPECT_EQ(CAppUtility().HttpGet(server.Url(pszPath), nSuccess, nullptr, std::chrono::milliseconds(1500)),
                  "http request not finished within 1500 ms");
        EXPECT_EQ(nSuccess, 0);
    }
    // A single GET for each path: the first attempt uses up the 1500 ms, and no POST follows with
    // a fresh limit.
    EXPECT_EQ(server.RequestedPaths(), (std::vector<std::string> {"GET /trickle", "GET /hang"}));
}

TEST(HttpGetTest, CancelEndsAHangingRequest)
{
    CTestHttpServer server;
    server.SetRoute("/hang", {200, "", 200, "", Behaviour::Hang});
    std::atomic<bool> bCancel = false;
    // Waits until the server has recorded the GET, so that the flag goes up while the fetch is
    // waiting for its answer and not before it starts.
    std::thread canceller([&] {
        server.WaitForRequests(1);
        bCancel = true;
    });
    int nSuccess = -1;
    const std::string text = CAppUtility().HttpGet(server.Url("/hang"), nSuccess, &bCancel);
    // Has to come before the locals go: the thread refers to server and bCancel, and destroying a
    // std::thread that is still joinable ends the process.
    canceller.join();
    EXPECT_EQ(nSuccess, 0);
    EXPECT_FALSE(text.empty());
    // No second attempt once cancelled.
    EXPECT_EQ(server.RequestedPaths(), std::vector<std::string> {"GET /hang"});
}

} // namespace
