/*
 * Runs an HTTP server on threads inside the test process. The constructor opens the port and
 * starts AcceptLoop, which gives each connection its own thread in Serve; that reads a request,
 * records it, copies the route for its path and answers, over and over on the same connection.
 * m_mutex guards what these threads share with the test, and m_changed wakes both a test waiting
 * for requests and connections waiting for the stop. A route has to be set before the request that
 * needs it arrives.
 */
#include "TestHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <zlib.h>

#include <algorithm>
#include <cstdlib>

// Feeds the same 1 MiB block again and again, so 64 MiB take 64 rounds; the last one passes
// Z_FINISH, which completes the stream with the gzip trailer. With nBytes 0 there is one empty
// round, still ended by Z_FINISH.
std::string GzipOfZeros(size_t nBytes)
{
    z_stream stream {};
    // 15 window bits, plus 16 for the gzip wrapper.
    deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY);
    std::string zeros(1 << 20, '\0');
    std::string result;
    char output[65536];
    size_t nLeft = nBytes;
    int nFlush = Z_NO_FLUSH;
    do {
        const size_t nPiece = std::min(nLeft, zeros.size());
        nLeft -= nPiece;
        nFlush = nLeft == 0 ? Z_FINISH : Z_NO_FLUSH;
        stream.next_in = reinterpret_cast<Bytef*>(zeros.data());
        stream.avail_in = static_cast<uInt>(nPiece);
        // A full output buffer may mean that more is pending, so deflate runs again until it
        // leaves room.
        do {
            stream.next_out = reinterpret_cast<Bytef*>(output);
            stream.avail_out = sizeof output;
            deflate(&stream, nFlush);
            result.append(output, sizeof output - stream.avail_out);
        } while (stream.avail_out == 0);
    } while (nFlush != Z_FINISH);
    deflateEnd(&stream);
    return result;
}

CTestHttpServer::CTestHttpServer()
{
    m_listenFd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(m_listenFd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    listen(m_listenFd, 16);
    socklen_t nLength = sizeof address;
    getsockname(m_listenFd, reinterpret_cast<sockaddr*>(&address), &nLength);
    m_nPort = ntohs(address.sin_port);
    m_acceptThread = std::thread(&CTestHttpServer::AcceptLoop, this);
}

// shutdown wakes threads blocked in recv or send, and the notification those waiting on m_changed.
// The lock is given up before the joins because each Serve takes it to finish. The accept thread
// is joined first, so that m_threads cannot grow while it is walked.
CTestHttpServer::~CTestHttpServer()
{
    {
        std::lock_guard lock(m_mutex);
        m_bStop = true;
        for (int fd : m_connections)
            shutdown(fd, SHUT_RDWR);
    }
    m_changed.notify_all();
    m_acceptThread.join();
    for (std::thread& thread : m_threads)
        thread.join();
    close(m_listenFd);
}

void CTestHttpServer::SetRoute(const std::string& path, Route route)
{
    std::lock_guard lock(m_mutex);
    m_routes[path] = std::move(route);
}

std::string CTestHttpServer::Url(const std::string& path) const
{
    return "http://127.0.0.1:" + std::to_string(m_nPort) + path;
}

std::vector<CTestHttpServer::Request> CTestHttpServer::Requests() const
{
    std::lock_guard lock(m_mutex);
    return m_requests;
}

std::vector<std::string> CTestHttpServer::RequestedPaths() const
{
    std::vector<std::string> paths;
    for (const Request& request : Requests())
        paths.push_back(request.method + " " + request.path);
    return paths;
}

// Counts the requests recorded since the start, answered or not, and gives false when the time
// runs out first.
bool CTestHttpServer::WaitForRequests(size_t nCount, std::chrono::milliseconds timeout) const
{
    std::unique_lock lock(m_mutex);
    return m_changed.wait_for(lock, timeout, [&] { return m_requests.size() >= nCount; });
}

void CTestHttpServer::AcceptLoop()
{
    int nConnection = 0;
    for (;;) {
        pollfd listening {m_listenFd, POLLIN, 0};
        // Waits outside the lock and for at most 50 ms, so that a stop is noticed even if no
        // client connects.
        poll(&listening, 1, 50);
        std::lock_guard lock(m_mutex);
        if (m_bStop)
            return;
        if (!(listening.revents & POLLIN))
            continue;
        const int fd = accept4(m_listenFd, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0)
            continue;
        // Listed under the same lock as the stop check, so the destructor's shutdown cannot miss a
        // connection.
        m_connections.push_back(fd);
        m_threads.emplace_back(&CTestHttpServer::Serve, this, fd, ++nConnection);
    }
}

// Bytes read past this request stay in buffer for the next call. Gives false when the client has
// closed, on an error, or after the destructor's shutdown.
bool CTestHttpServer::ReadRequest(int fd, std::string& buffer, Request& request)
{
    size_t nHeaderEnd;
    while ((nHeaderEnd = buffer.find("\r\n\r\n")) == std::string::npos) {
        char chunk[4096];
        const ssize_t nRead = recv(fd, chunk, sizeof chunk, 0);
        if (nRead <= 0)
            return false;
        buffer.append(chunk, static_cast<size_t>(nRead));
    }
    const std::string head = buffer.substr(0, nHeaderEnd);
    buffer.erase(0, nHeaderEnd + 4);
    const size_t nSpace = head.find(' ');
    request.method = head.substr(0, nSpace);
    // In "GET /lines HTTP/1.1" the spaces are at 3 and 10, so the path is the 10 - 3 - 1 = 6
    // characters from 4.
    request.path = head.substr(nSpace + 1, head.find(' ', nSpace + 1) - nSpace - 1);
    const size_t nLineEnd = head.find("\r\n");
    request.headers = nLineEnd == std::string::npos ? std::string() : head.substr(nLineEnd + 2);
    // Skip a request body; the client sends none, but stay in step if it does.
    const size_t nLengthAt = head.find("Content-Length:");
    const size_t nBody = nLengthAt == std::string::npos ? 0 : std::strtoul(head.c_str() + nLengthAt + 15, nullptr, 10);
    while (buffer.size() < nBody) {
        char chunk[4096];
        const ssize_t nRead = recv(fd, chunk, sizeof chunk, 0);
        if (nRead <= 0)
            return false;
        buffer.append(chunk, static_cast<size_t>(nRead));
    }
    buffer.erase(0, nBody);
    return true;
}

bool CTestHttpServer::Send(int fd, const std::string& data) const
{
    size_t nSent = 0;
    while (nSent < data.size()) {
        // May take only part of the data, hence the loop. MSG_NOSIGNAL makes writing to a client
        // that has gone an error instead of a SIGPIPE, which by default ends the process.
        const ssize_t n = send(fd, data.data() + nSent, data.size() - nSent, MSG_NOSIGNAL);
        if (n <= 0)
            return false;
        nSent += static_cast<size_t>(n);
    }
    return true;
}

void CTestHttpServer::Serve(int fd, int nConnection)
{
    std::string buffer;
    Request request {nConnection, {}, {}, {}};
    while (ReadRequest(fd, buffer, request)) {
        Route route;
        bool bLaterGet = false;
        {
            std::lock_guard lock(m_mutex);
            // Asked before this request is added, or the first GET would count as its own
            // predecessor and get laterGetBody.
            bLaterGet = request.method == "GET" && std::any_of(m_requests.begin(), m_requests.end(), [&](const Request& earlier) {
                return earlier.method == "GET" && earlier.path == request.path;
            });
            m_requests.push_back(request);
            const auto found = m_routes.find(request.path);
            route = found == m_routes.end() ? Route {404, "not here", 404, "not here"} : found->second;
        }
        m_changed.notify_all();

        if (route.behaviour == Behaviour::Hang) {
            std::unique_lock lock(m_mutex);
            m_changed.wait(lock, [this] { return m_bStop; });
            break;
        }
        if (route.behaviour == Behaviour::Endless) {
            // A body announced far longer than anything a client should keep.
            if (!Send(fd, "HTTP/1.1 200 OK\r\nContent-Length: 1000000000\r\n\r\n"))
                break;
            const std::string chunk(65536, 'x');
            while (Send(fd, chunk)) {
            }
            break;
        }
        if (route.behaviour == Behaviour::Trickle) {
            if (!Send(fd, "HTTP/1.1 200 OK\r\nContent-Length: 1000000\r\n\r\n"))
                break;
            std::unique_lock lock(m_mutex);
            while (!m_changed.wait_for(lock, std::chrono::milliseconds(500), [this] { return m_bStop; })) {
                // send can block, and the destructor needs the lock to shut the socket down, so it
                // is not held meanwhile.
                lock.unlock();
                const bool bSent = Send(fd, "ab");
                lock.lock();
                if (!bSent)
                    break;
            }
            break;
        }
        const bool bPost = request.method == "POST";
        const int nStatus = bPost ? route.nPostStatus : route.nGetStatus;
        const std::string& body = bPost ? route.postBody : bLaterGet && route.laterGetBody ? *route.laterGetBody : route.getBody;
        // The exact length tells the client where the body ends, so the connection can carry the
        // next request.
        if (!Send(fd, "HTTP/1.1 " + std::to_string(nStatus) + " Status\r\nContent-Type: " + route.contentType + "\r\n" + route.headers
                          + "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body))
            break;
    }
    // Closed and unlisted under one lock, so that the destructor does not shut down a number that
    // has since gone to another socket.
    std::lock_guard lock(m_mutex);
    close(fd);
    std::erase(m_connections, fd);
}
