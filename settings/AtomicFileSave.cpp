#include "AtomicFileSave.h"

#include "XmlDocument.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Creates a new, empty file named after path; returns its name, or empty on failure.
// The process id keeps names of concurrent processes apart, the counter those of
// leftovers of an earlier process with the same id.
std::string CreateSiblingFile(const std::string& path)
{
    static unsigned counter = 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string name = path + ".tmp-" + std::to_string(getpid()) + "-" + std::to_string(counter++);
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

bool SaveDocumentAtomically(CXmlDocument& document, const std::string& path)
{
    const std::string temporary = CreateSiblingFile(path);
    if (temporary.empty())
        return false;
    if (document.SaveFile(temporary) && SyncFile(temporary) && std::rename(temporary.c_str(), path.c_str()) == 0)
        return true;
    std::remove(temporary.c_str());
    return false;
}
