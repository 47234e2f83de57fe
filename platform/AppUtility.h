#pragma once

#include <string>

// Stateless helper for program-wide lookups.
class CAppUtility
{
public:
    virtual ~CAppUtility() = default;

    // Folder that holds the running program file, absolute, without a trailing "/".
    // Empty when the program path cannot be read.
    std::string GetAppFolder() const;

    // The folder part of a program path: everything before its last "/",
    // empty when the path has none.
    static std::string FolderOfPath(const std::string& path);
};
