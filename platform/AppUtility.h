#pragma once

#include <atomic>
#include <chrono>
#include <string>

// Stateless helper for program-wide lookups.
class CAppUtility
{
public:
    virtual ~CAppUtility() = default;

    // Folder that holds the running program file, absolute, without a trailing "/".
    // Empty when the program path cannot be read.
    std::string GetAppFolder() const;

    // Fetches a plain "http://" address with a blocking request: GET, and when that fails
    // POST without a body on the same connection. On success nSuccess is 1 and the result
    // is the body, every line followed by CR LF and one CR LF more at the end (an empty
    // body gives "\r\n"). Otherwise nSuccess is 0 and the result is empty (the address
    // could not be split, or is not plain HTTP), "http request was wrong!:<status>", or the
    // transfer's error text (at most 254 characters). Bodies above kMaxHttpBody fail, and so
    // do responses with a Content-Encoding other than "identity" (none is asked for).
    // Setting *pbCancel from another thread ends a running request within about a second,
    // a name lookup that never answers included. Both attempts together end after timeLimit,
    // however slowly data keeps coming, with the text "http request not finished within
    // <n> ms".
    // The proxy comes from the environment (http_proxy, no_proxy).
    std::string HttpGet(const std::string& strAddress, int& nSuccess, const std::atomic<bool>* pbCancel = nullptr,
                        std::chrono::milliseconds timeLimit = kHttpTimeLimit) const;
    static constexpr size_t kMaxHttpBody = 1024 * 1024;
    // A megabyte at a slow modem's pace; a server that trickles is cut off here.
    static constexpr std::chrono::milliseconds kHttpTimeLimit = std::chrono::seconds(30);

    // The folder part of a program path: everything before its last "/",
    // empty when the path has none.
    static std::string FolderOfPath(const std::string& path);
};
