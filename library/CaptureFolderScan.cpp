/*
 * Lists one folder without descending into it, keeping the entries that are not directories and
 * whose names have a media ending.
 */
#include "CaptureFolderScan.h"

#include "MediaFileName.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cstring>
#include <memory>

namespace {

// unique_ptr calls this only for a pointer that is not null, so a failed opendir never reaches
// closedir.
struct DirCloser
{
    void operator()(DIR* pDir) const { closedir(pDir); }
};

bool IsDirectory(const dirent& entry, const std::string& path)
{
    if (entry.d_type == DT_DIR)
        return true;
    // Only an unknown type or a link needs the extra stat; the entry itself settles the others.
    if (entry.d_type != DT_UNKNOWN && entry.d_type != DT_LNK)
        return false;
    // A link to a folder is a folder; a broken link is listed like any other file.
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

} // namespace

std::vector<std::string> ScanCaptureFolder(const std::string& folder)
{
    std::vector<std::string> names;
    const std::unique_ptr<DIR, DirCloser> dir(opendir(folder.c_str()));
    if (!dir)
        return names;
    while (const dirent* pEntry = readdir(dir.get())) {
        if (std::strcmp(pEntry->d_name, ".") == 0 || std::strcmp(pEntry->d_name, "..") == 0)
            continue;
        // stat would look up a bare name in the process's current directory.
        const std::string path = folder + "/" + pEntry->d_name;
        if (!IsDirectory(*pEntry, path) && IsMediaFileName(path))
            names.emplace_back(pEntry->d_name);
    }
    return names;
}
