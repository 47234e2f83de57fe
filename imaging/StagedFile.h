#pragma once

#include <string>

// A file written under a temporary name beside its target and renamed over the target only
// once it is complete, so that a failed write leaves neither a partial file nor a changed
// target. The temporary file is removed unless Commit succeeded.
class CStagedFile
{
public:
    explicit CStagedFile(std::string targetPath);
    CStagedFile(const CStagedFile&) = delete;
    CStagedFile& operator=(const CStagedFile&) = delete;
    ~CStagedFile();

    // Creates the empty temporary file in the target's folder. False when it cannot be made.
    bool Open();

    // Descriptor of the open temporary file, -1 before Open.
    int GetDescriptor() const { return m_nFd; }

    // Closes the temporary file and renames it to the target. False when either fails.
    bool Commit();

private:
    void CloseFile();

    std::string m_strTarget;
    std::string m_strTemp;
    int m_nFd = -1;
    bool m_bCommitted = false;
};
