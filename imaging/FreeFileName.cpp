/*
 * Gives files names that are not yet taken, by renaming or by creating. Instead of checking first,
 * each attempt lets the kernel refuse an existing name, so two programs cannot both win it. EEXIST
 * moves on to the next number; other errors end the search, with errno telling why.
 */
#include "FreeFileName.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Beyond this many files of one name something else is wrong.
constexpr int nMaxCandidates = 10000;

std::string Candidate(const std::string& stem, const std::string& extension, int nNumber)
{
    // The first try has no number: "scan.bmp", then "scan-2.bmp", "scan-3.bmp".
    return nNumber == 1 ? stem + extension : stem + "-" + std::to_string(nNumber) + extension;
}

} // namespace

std::pair<std::string, std::string> SplitExtension(const std::string& path)
{
    const std::string::size_type nSlash = path.rfind('/');
    const std::string::size_type nNameAt = nSlash == std::string::npos ? 0 : nSlash + 1;
    const std::string::size_type nDot = path.rfind('.');
    // A leading dot starts a hidden name, not an extension.
    if (nDot == std::string::npos || nDot <= nNameAt)
        return {path, std::string()};
    return {path.substr(0, nDot), path.substr(nDot)};
}

bool RenameWithoutReplacing(const std::string& from, const std::string& to)
{
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    // These codes mean that the kernel or file system lacks the flag; other errors are final.
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    // A hard link, too, fails on a name that is taken.
    if (link(from.c_str(), to.c_str()) != 0)
        return false;
    // Removed only once the new name exists, so the data always has a name.
    unlink(from.c_str());
    return true;
}

std::string RenameToFreeName(const std::string& from, const std::string& stem, const std::string& extension)
{
    for (int nNumber = 1; nNumber <= nMaxCandidates; ++nNumber)
    {
        std::string to = Candidate(stem, extension, nNumber);
        if (RenameWithoutReplacing(from, to))
            return to;
        if (errno != EEXIST)
            return {};
    }
    return {};
}

std::string RenameToFreeName(const std::string& from, const std::string& target)
{
    const auto [stem, extension] = SplitExtension(target);
    return RenameToFreeName(from, stem, extension);
}

int CreateWithFreeName(const std::string& stem, const std::string& extension, int flags, unsigned mode,
                       std::string& name)
{
    for (int nNumber = 1; nNumber <= nMaxCandidates; ++nNumber)
    {
        std::string candidate = Candidate(stem, extension, nNumber);
        const int nFd = open(candidate.c_str(), flags | O_CREAT | O_EXCL, mode);
        if (nFd >= 0)
        {
            name = std::move(candidate);
            return nFd;
        }
        if (errno != EEXIST)
            return -1;
    }
    return -1;
}
