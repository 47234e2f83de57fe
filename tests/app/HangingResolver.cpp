// Preloaded into the program by the tests that close it during a banner request: the name
// "never-answers.invalid" is looked up forever, as with a name server that never answers.
// The lookup's start is marked by creating the file named by TALWICK_TEST_LOOKUP_MARK.
// Every other name goes to the C library.
#include <dlfcn.h>
#include <fcntl.h>
#include <netdb.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

extern "C" int getaddrinfo(const char* pszNode, const char* pszService, const addrinfo* pHints, addrinfo** ppResult)
{
    if (pszNode && std::strcmp(pszNode, "never-answers.invalid") == 0) {
        if (const char* pszMark = std::getenv("TALWICK_TEST_LOOKUP_MARK"))
            close(open(pszMark, O_WRONLY | O_CREAT | O_CLOEXEC, 0600));
        for (;;)
            pause();
    }
    using GetAddrInfo = int (*)(const char*, const char*, const addrinfo*, addrinfo**);
    static const auto pReal = reinterpret_cast<GetAddrInfo>(dlsym(RTLD_NEXT, "getaddrinfo"));
    return pReal(pszNode, pszService, pHints, ppResult);
}
