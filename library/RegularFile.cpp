/*
 * Opens a path without blocking, then checks the type on the open descriptor, so the file checked
 * is the file read.
 */
#include "RegularFile.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

bool OpenRegularFile(const std::string& path, QFile& file, struct stat& info)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return false;
    int error = EINVAL;
    if (::fstat(fd, &info) != 0)
        error = errno;
    else if (S_ISREG(info.st_mode) && file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
        return true;
    ::close(fd);
    // close may change errno, so the cause is set after it.
    errno = error;
    return false;
}
