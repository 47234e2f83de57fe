#include "AppUtility.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string_view>

namespace {

constexpr long kConnectTimeoutMs = 3000;
constexpr long kConnectionTimeoutSeconds = 1000;
constexpr char kWrongRequest[] = "http request was wrong!";
// Error texts fit a buffer of 255 characters with its terminating zero.
constexpr size_t kMaxErrorText = 254;

// Initialised once and never cleaned up: a cancelled request may still be ending on its
// worker thread while the program exits.
struct CurlGlobal
{
    CurlGlobal() { curl_global_init(CURL_GLOBAL_DEFAULT); }
};

struct CurlEasyDeleter
{
    void operator()(CURL* pCurl) const { curl_easy_cleanup(pCurl); }
};

struct CurlUrlDeleter
{
    void operator()(CURLU* pUrl) const { curl_url_cleanup(pUrl); }
};

struct CurlTextDeleter
{
    void operator()(char* pszText) const { curl_free(pszText); }
};

// What one request receives.
struct Transfer
{
    CURL* pCurl = nullptr;
    const std::atomic<bool>* pbCancel = nullptr;
    std::string body;
    bool bTooLarge = false;
    // The response's Content-Encoding when it is not "identity": such bodies are refused, as
    // a small compressed body can unpack to gigabytes in whoever decodes it.
    std::string encoding;
    // Both attempts end by then.
    std::chrono::milliseconds timeLimit {};
    std::chrono::steady_clock::time_point deadline;
};

std::string TimeLimitText(std::chrono::milliseconds timeLimit)
{
    return "http request not finished within " + std::to_string(timeLimit.count()) + " ms";
}

// Lower case, without surrounding blanks.
std::string Normalised(std::string_view text)
{
    const size_t nStart = text.find_first_not_of(" \t\r\n");
    if (nStart == std::string_view::npos)
        return {};
    text = text.substr(nStart, text.find_last_not_of(" \t\r\n") - nStart + 1);
    std::string result(text);
    std::transform(result.begin(), result.end(), result.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return result;
}

size_t ReadHeader(char* pData, size_t nSize, size_t nCount, void* pUser)
{
    auto& transfer = *static_cast<Transfer*>(pUser);
    const size_t nBytes = nSize * nCount;
    const std::string_view line(pData, nBytes);
    const size_t nColon = line.find(':');
    if (nColon == std::string_view::npos || Normalised(line.substr(0, nColon)) != "content-encoding")
        return nBytes;
    const std::string encoding = Normalised(line.substr(nColon + 1));
    if (encoding.empty() || encoding == "identity")
        return nBytes;
    transfer.encoding = encoding;
    return CURL_WRITEFUNC_ERROR;
}

size_t WriteBody(char* pData, size_t nSize, size_t nCount, void* pUser)
{
    auto& transfer = *static_cast<Transfer*>(pUser);
    const size_t nBytes = nSize * nCount;
    long nStatus = 0;
    curl_easy_getinfo(transfer.pCurl, CURLINFO_RESPONSE_CODE, &nStatus);
    // The body of a refused request is read past (so the connection stays usable), not kept.
    if (nStatus != 200)
        return nBytes;
    if (transfer.body.size() + nBytes > CAppUtility::kMaxHttpBody) {
        transfer.bTooLarge = true;
        return CURL_WRITEFUNC_ERROR;
    }
    transfer.body.append(pData, nBytes);
    return nBytes;
}

int CheckCancel(void* pUser, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    const auto& transfer = *static_cast<const Transfer*>(pUser);
    return transfer.pbCancel && transfer.pbCancel->load() ? 1 : 0;
}

// The connection's send and receive timeouts, in seconds: a request that moves no data for
// that long ends. curl makes a single connection attempt, as no retries are wanted.
void SetConnectionTimeouts(CURL* pCurl, long nSeconds)
{
    curl_easy_setopt(pCurl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(pCurl, CURLOPT_LOW_SPEED_TIME, nSeconds);
}

// The body line by line, each line followed by CR LF, and one CR LF more for the read that
// finds the end.
std::string BodyLines(const std::string& body)
{
    std::string result;
    result.reserve(body.size() + body.size() / 16 + 2);
    size_t nStart = 0;
    while (nStart < body.size()) {
        size_t nEnd = body.find('\n', nStart);
        const size_t nNext = nEnd == std::string::npos ? body.size() : nEnd + 1;
        if (nEnd == std::string::npos)
            nEnd = body.size();
        if (nEnd > nStart && body[nEnd - 1] == '\r')
            --nEnd;
        result.append(body, nStart, nEnd - nStart);
        result += "\r\n";
        nStart = nNext;
    }
    result += "\r\n";
    return result;
}

// One request with the options set on pCurl: 1 and the body lines on status 200, otherwise
// 0 and the error text.
int RunRequest(CURL* pCurl, Transfer& transfer, const char* pszError, std::string& result)
{
    transfer.body.clear();
    transfer.bTooLarge = false;
    transfer.encoding.clear();
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(transfer.deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
        result = TimeLimitText(transfer.timeLimit);
        return 0;
    }
    curl_easy_setopt(pCurl, CURLOPT_TIMEOUT_MS, static_cast<long>(left.count()));
    const CURLcode code = curl_easy_perform(pCurl);
    if (code == CURLE_OPERATION_TIMEDOUT && std::chrono::steady_clock::now() >= transfer.deadline) {
        result = TimeLimitText(transfer.timeLimit);
        return 0;
    }
    if (!transfer.encoding.empty()) {
        result = "http response with content encoding " + transfer.encoding.substr(0, 64) + " refused";
        return 0;
    }
    if (transfer.bTooLarge) {
        result = "http response larger than " + std::to_string(CAppUtility::kMaxHttpBody)
                 + " bytes";
        return 0;
    }
    if (code != CURLE_OK) {
        result = *pszError ? pszError : curl_easy_strerror(code);
        result.resize(std::min(result.size(), kMaxErrorText));
        return 0;
    }
    long nStatus = 0;
    curl_easy_getinfo(pCurl, CURLINFO_RESPONSE_CODE, &nStatus);
    if (nStatus != 200) {
        char szText[64];
        std::snprintf(szText, sizeof szText, "%s:%d", kWrongRequest, static_cast<int>(nStatus));
        result = szText;
        return 0;
    }
    result = BodyLines(transfer.body);
    return 1;
}

} // namespace

std::string CAppUtility::HttpGet(const std::string& strAddress, int& nSuccess, const std::atomic<bool>* pbCancel,
                                 std::chrono::milliseconds timeLimit) const
{
    static const CurlGlobal global;
    nSuccess = 0;

    // Step 1: only a plain HTTP address that splits into its parts is fetched.
    const std::unique_ptr<CURLU, CurlUrlDeleter> pUrl(curl_url());
    char* pszScheme = nullptr;
    if (!pUrl || curl_url_set(pUrl.get(), CURLUPART_URL, strAddress.c_str(), 0) != CURLUE_OK
        || curl_url_get(pUrl.get(), CURLUPART_SCHEME, &pszScheme, 0) != CURLUE_OK)
        return {};
    const std::unique_ptr<char, CurlTextDeleter> scheme(pszScheme);
    if (std::strcmp(scheme.get(), "http") != 0)
        return {};

    const std::unique_ptr<CURL, CurlEasyDeleter> pCurl(curl_easy_init());
    if (!pCurl)
        return {};
    CURL* const curl = pCurl.get();
    Transfer transfer;
    transfer.pCurl = curl;
    transfer.pbCancel = pbCancel;
    transfer.timeLimit = timeLimit;
    transfer.deadline = std::chrono::steady_clock::now() + timeLimit;
    char szError[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(curl, CURLOPT_CURLU, pUrl.get());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http");
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_USERAGENT, program_invocation_short_name);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, kConnectTimeoutMs);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, szError);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, WriteBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, ReadHeader);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &transfer);
    // The clean-up does not wait for a name lookup that never answers (its thread ends on
    // its own), so a cancelled request ends at once.
    curl_easy_setopt(curl, CURLOPT_QUICK_EXIT, 1L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, CheckCancel);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    SetConnectionTimeouts(curl, kConnectionTimeoutSeconds);

    std::string result;
    nSuccess = RunRequest(curl, transfer, szError, result);
    if (nSuccess || (pbCancel && pbCancel->load()))
        return result;

    // Second attempt: POST without a body, on the connection the first one left open.
    szError[0] = '\0';
    result.clear();
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, "");
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, 0L);
    nSuccess = RunRequest(curl, transfer, szError, result);
    return result;
}
