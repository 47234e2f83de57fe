#include "AtomicFileSave.h"

#include "StaleTemporaries.h"
#include "XmlDocument.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace {

constexpr const char* kTempInfix = ".tmp-";
// As many links as the system itself follows before it gives up.
constexpr int nMaxLinks = 40;

// Creates a new, empty file named after path; returns its name, or empty on failure.
// The process id keeps names of concurrent processes apart and tells a killed process's
// leftover from a running save; the counter keeps this process's own names apart.
std::string CreateSiblingFile(const std::string& path)
{
    static unsigned counter = 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string name = path + kTempInfix + std::to_string(getpid()) + "-" + std::to_string(counter++);
        const int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            // The replacement keeps the permissions of the file it replaces.
            struct stat old {};
            if (stat(path.c_str(), &old) == 0)
                fchmod(fd, old.st_mode & 07777);
            close(fd);
            return name;
        }
        if (errno != EEXIST)
            break;
    }
    return {};
}

// Makes the new content durable before the rename makes it visible, so that a crash
// cannot leave an empty file under the old name.
bool SyncFile(const std::string& name)
{
    const int fd = open(name.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool synced = fsync(fd) == 0;
    close(fd);
    return synced;
}

} // namespace

std::string ResolveLinks(const std::string& path)
{
    namespace fs = std::filesystem;
    fs::path resolved = path;
    for (int nLink = 0; nLink <= nMaxLinks; ++nLink) {
        std::error_code error;
        if (!fs::is_symlink(resolved, error))
            return error && error != std::errc::no_such_file_or_directory ? std::string() : resolved.string();
        const fs::path target = fs::read_symlink(resolved, error);
        if (error)
            return {};
        resolved = target.is_absolute() ? target : resolved.parent_path() / target;
    }
    return {};
}

bool SaveDocumentAtomically(CXmlDocument& document, const std::string& path)
{
    // The rename must happen beside the file the link leads to: over the link it would put
    // a plain file in the link's place and leave the linked file as it was.
    const std::string target = ResolveLinks(path);
    if (target.empty()) {
        errno = ELOOP;
        return false;
    }
    const std::string temporary = CreateSiblingFile(target);
    if (temporary.empty())
        return false;
    if (document.SaveFile(temporary) && SyncFile(temporary) && std::rename(temporary.c_str(), target.c_str()) == 0)
        return true;
    // The caller tells why: the failure's errno, not the clean-up's.
    const int error = errno;
    std::remove(temporary.c_str());
    errno = error;
    return false;
}

int RemoveStaleSaves(const std::string& path)
{
    static const std::regex tail("-[0-9]+");
    const std::filesystem::path target = ResolveLinks(path);
    if (target.empty())
        return 0;
    const std::string folder = target.has_parent_path() ? target.parent_path().string() : ".";
    return RemoveStaleTemporaries(folder, target.filename().string() + kTempInfix, tail);
}
