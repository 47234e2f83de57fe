#pragma once

#include <string>

// A file written under a temporary name beside its target and renamed to the target only
// once it is complete, so that a failed write leaves neither a partial file nor a changed
// target. A file of the target's name is never replaced: the new one then gets the first
// free numbered name ("name-2.jpg" …). The temporary file is removed unless Commit
// succeeded.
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

    // Closes the temporary file and renames it to the target or its first free numbered
    // name. False when either fails.
    bool Commit();

    // The name the file got from Commit; empty before and when Commit failed.
    const std::string& GetPath() const { return m_strFinal; }

    // Removes the temporary files that processes no longer alive left in folder when they
    // were killed while saving. Returns how many were removed.
    static int RemoveStale(const std::string& folder);

private:
    void CloseFile();

    std::string m_strTarget;
    std::string m_strTemp;
    std::string m_strFinal;
    int m_nFd = -1;
};
