#include "StaleTemporaries.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <dirent.h>
#include <memory>
#include <unistd.h>

namespace {

// A process that exists but is not ours to signal is alive too.
bool IsLiveProcess(long nPid)
{
    return kill(static_cast<pid_t>(nPid), 0) == 0 || errno == EPERM;
}

// The process id of a temporary's name; 0 when the name is not one of ours.
long OwnerOf(const std::string& name, const std::string& prefix, const std::regex& tail)
{
    if (name.compare(0, prefix.size(), prefix) != 0)
        return 0;
    const char* pDigits = name.c_str() + prefix.size();
    if (*pDigits < '1' || *pDigits > '9')
        return 0;
    char* pRest = nullptr;
    errno = 0;
    const long nPid = std::strtol(pDigits, &pRest, 10);
    if (errno != 0 || nPid <= 0 || nPid != static_cast<pid_t>(nPid) || !std::regex_match(pRest, tail))
        return 0;
    return nPid;
}

} // namespace

int RemoveStaleTemporaries(const std::string& folder, const std::string& prefix, const std::regex& tail)
{
    const std::unique_ptr<DIR, int (*)(DIR*)> pFolder(opendir(folder.c_str()), closedir);
    if (!pFolder)
        return 0;
    int nRemoved = 0;
    while (const dirent* pEntry = readdir(pFolder.get()))
    {
        const std::string name = pEntry->d_name;
        const long nPid = OwnerOf(name, prefix, tail);
        if (nPid != 0 && !IsLiveProcess(nPid) && unlink((folder + "/" + name).c_str()) == 0)
            ++nRemoved;
    }
    return nRemoved;
}
