/*
 * Stages a save in a temporary file beside the target. The order is Open, writing through the
 * descriptor, then Commit, which alone sets m_strFinal; while that is empty the destructor deletes
 * the temporary. RemoveStale recognises leftovers by the name pattern TempNameBeside builds, so
 * the two have to change together.
 */
#include "StagedFile.h"

#include "FreeFileName.h"
#include "StaleTemporaries.h"

#include <cerrno>
#include <fcntl.h>
#include <random>
#include <unistd.h>
#include <utility>

namespace {

constexpr int nMaxAttempts = 64;
constexpr int nRandomLetters = 8;
constexpr const char* kTempPrefix = ".save-";

// Hidden and without the target's extension, so that folder listings do not show it; the
// process id tells a killed save's leftover from a running one.
std::string TempNameBeside(const std::string& target, std::mt19937& random)
{
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    // Both bounds are inclusive and sizeof counts the terminating null: 63 - 2 = 61 is the index
    // of the last of 62 characters.
    std::uniform_int_distribution<int> letter(0, sizeof kLetters - 2);
    const std::string::size_type nSlash = target.rfind('/');
    // The slash is kept ("a/b.jpg" gives "a/"); staying in the target's folder lets Commit rename
    // instead of copy.
    std::string name = nSlash == std::string::npos ? std::string() : target.substr(0, nSlash + 1);
    name += kTempPrefix + std::to_string(getpid()) + "-";
    for (int i = 0; i < nRandomLetters; ++i)
        name += kLetters[letter(random)];
    return name + ".tmp";
}

} // namespace

CStagedFile::CStagedFile(std::string targetPath)
    : m_strTarget(std::move(targetPath))
{
}

CStagedFile::~CStagedFile()
{
    CloseFile();
    if (m_strFinal.empty() && !m_strTemp.empty())
        unlink(m_strTemp.c_str());
}

bool CStagedFile::Open()
{
    std::mt19937 random(std::random_device{}());
    for (int nAttempt = 0; nAttempt < nMaxAttempts; ++nAttempt)
    {
        std::string candidate = TempNameBeside(m_strTarget, random);
        // Mode 0666 lets the umask give the file the permissions any new file would get.
        const int nFd = open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (nFd >= 0)
        {
            m_nFd = nFd;
            m_strTemp = std::move(candidate);
            return true;
        }
        // Only a taken name is worth another random try; other errors would most likely repeat.
        if (errno != EEXIST)
            return false;
    }
    return false;
}

bool CStagedFile::Commit()
{
    if (m_nFd < 0)
        return false;
    // close can report a write error that was delayed until now, so the file gets its final name
    // only after a clean close.
    const bool bClosed = close(m_nFd) == 0;
    // Cleared even when close failed, so that the destructor does not close the same number again.
    m_nFd = -1;
    if (bClosed)
        m_strFinal = RenameToFreeName(m_strTemp, m_strTarget);
    return !m_strFinal.empty();
}

int CStagedFile::RemoveStale(const std::string& folder)
{
    static const std::regex tail("-[A-Za-z0-9]{" + std::to_string(nRandomLetters) + "}\\.tmp");
    return RemoveStaleTemporaries(folder, kTempPrefix, tail);
}

void CStagedFile::CloseFile()
{
    if (m_nFd >= 0)
        close(m_nFd);
    m_nFd = -1;
}
