#pragma once

#include <string>

#include <sys/stat.h>

class QFile;

// Opens a regular file by its bytes (a name that is not UTF-8 would not survive a QString),
// without waiting: a FIFO or a device under a picture's name would block the open for good.
// info gets the file's status; false when it is no regular file or cannot be opened, with
// errno set (EINVAL for a file that is not regular).
bool OpenRegularFile(const std::string& path, QFile& file, struct stat& info);
