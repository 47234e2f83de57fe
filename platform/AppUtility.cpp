/*
 * Finds the program's folder by reading the kernel's link to the running executable and cutting
 * off the file name.
 */
#include "AppUtility.h"

#include <filesystem>
#include <system_error>

std::string CAppUtility::GetAppFolder() const
{
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error)
        return {};
    return FolderOfPath(program.string());
}

std::string CAppUtility::FolderOfPath(const std::string& path)
{
    const std::string::size_type slash = path.rfind('/');
    if (slash == std::string::npos)
        return {};
    // "/opt/app/run" gives "/opt/app".
    return path.substr(0, slash);
}
