#pragma once

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

// gzip of nBytes zero bytes, compressed piece by piece: a small body that unpacks to a lot.
std::string GzipOfZeros(size_t nBytes);

// A small HTTP/1.1 server on 127.0.0.1 for the tests: keeps connections alive, answers GET
// and POST per path, and records every request with the number of its connection.
class CTestHttpServer
{
public:
    // Trickle: a body announced long, sent 2 bytes every half second for as long as the
    // client listens.
    enum class Behaviour { Answer, Hang, Endless, Trickle };
    struct Route
    {
        int nGetStatus = 200;
        std::string getBody;
        int nPostStatus = 200;
        std::string postBody;
        Behaviour behaviour = Behaviour::Answer;
        // Header lines sent with either answer, each ending in CR LF.
        std::string headers {};
        std::string contentType = "text/plain";
        // When set, the body of every GET after the first: a server that answers a check
        // with one page and a second fetch with another.
        std::optional<std::string> laterGetBody {};
    };
    struct Request
    {
        int nConnection;
        std::string method;
        std::string path;
        // The request's header lines.
        std::string headers {};
    };

    CTestHttpServer();
    ~CTestHttpServer();

    // Unknown paths answer 404 to both verbs.
    void SetRoute(const std::string& path, Route route);
    void SetPage(const std::string& path, const std::string& body) { SetRoute(path, {200, body, 200, body}); }
    std::string Url(const std::string& path) const;
    std::vector<Request> Requests() const;
    std::vector<std::string> RequestedPaths() const;
    bool WaitForRequests(size_t nCount, std::chrono::milliseconds timeout = std::chrono::seconds(10)) const;

private:
    void AcceptLoop();
    void Serve(int fd, int nConnection);
    bool ReadRequest(int fd, std::string& buffer, Request& request);
    bool Send(int fd, const std::string& data) const;

    int m_listenFd = -1;
    int m_nPort = 0;
    mutable std::mutex m_mutex;
    mutable std::condition_variable m_changed;
    bool m_bStop = false;
    std::map<std::string, Route> m_routes;
    std::vector<Request> m_requests;
    std::vector<int> m_connections;
    std::vector<std::thread> m_threads;
    std::thread m_acceptThread;
};
