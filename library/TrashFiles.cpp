#include "TrashFiles.h"

#include <QByteArray>
#include <QFile>
#include <QObject>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace {

constexpr mode_t kPrivateFolder = 0700;

QString Reason(int nError)
{
    return QString::fromLocal8Bit(std::strerror(nError));
}

QString Text(const std::string& path)
{
    return QFile::decodeName(path.c_str());
}

std::string ParentOf(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The folder and those above it that are missing, each made private to the user. errno
// tells why when false; a file where a folder should be is ENOTDIR.
bool MakeFolders(const std::string& folder)
{
    struct stat info;
    if (stat(folder.c_str(), &info) == 0) {
        errno = S_ISDIR(info.st_mode) ? 0 : ENOTDIR;
        return errno == 0;
    }
    if (errno != ENOENT)
        return false;
    const std::string parent = ParentOf(folder);
    if (parent != folder && !MakeFolders(parent))
        return false;
    return mkdir(folder.c_str(), kPrivateFolder) == 0 || errno == EEXIST;
}

// The home trash: $XDG_DATA_HOME/Trash, where only an absolute $XDG_DATA_HOME counts.
std::string HomeTrash()
{
    const char* pDataHome = std::getenv("XDG_DATA_HOME");
    if (pDataHome && pDataHome[0] == '/')
        return std::string(pDataHome) + "/Trash";
    const char* pHome = std::getenv("HOME");
    return std::string(pHome ? pHome : "") + "/.local/share/Trash";
}

// The top of the file system that holds folder: the last folder upwards on its device.
std::string TopFolder(const std::string& folder, dev_t device)
{
    char resolved[PATH_MAX];
    if (!realpath(folder.c_str(), resolved))
        return folder;
    std::string top = resolved;
    for (std::string parent = ParentOf(top); parent != top; parent = ParentOf(top)) {
        struct stat info;
        if (stat(parent.c_str(), &info) != 0 || info.st_dev != device)
            break;
        top = parent;
    }
    return top;
}

// The administrator's shared trash: a real folder with the sticky bit.
bool IsSharedTrash(const std::string& folder)
{
    struct stat info;
    return lstat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && (info.st_mode & S_ISVTX);
}

// The trash for a file on that device, its files/ and info/ folders made; empty with
// reason when it cannot be made.
std::string TrashFor(const std::string& path, dev_t device, QString& reason)
{
    std::string trash = HomeTrash();
    struct stat info;
    if (MakeFolders(trash) && stat(trash.c_str(), &info) == 0 && info.st_dev != device) {
        const std::string top = TopFolder(ParentOf(path), device);
        const std::string uid = std::to_string(getuid());
        trash = IsSharedTrash(top + "/.Trash") ? top + "/.Trash/" + uid : top + "/.Trash-" + uid;
    }
    for (const std::string& folder : {trash, trash + "/files", trash + "/info"}) {
        if (!MakeFolders(folder)) {
            reason = QObject::tr("the trash folder %1 cannot be made: %2").arg(Text(folder), Reason(errno));
            return {};
        }
    }
    return trash;
}

// The absolute path, its bytes percent-encoded but for the unreserved ones and '/'.
QByteArray EncodedPath(const std::string& path)
{
    std::string absolute = path;
    if (absolute.empty() || absolute[0] != '/') {
        char cwd[PATH_MAX];
        absolute = std::string(getcwd(cwd, sizeof cwd) ? cwd : "") + "/" + path;
    }
    return QByteArray::fromStdString(absolute).toPercentEncoding("/");
}

QByteArray DeletionDate()
{
    const std::time_t now = std::time(nullptr);
    std::tm local;
    char text[32];
    localtime_r(&now, &local);
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &local);
    return text;
}

// "name" as it is, then "name.2", "name.3" … before the extension.
std::string TrashName(const std::string& name, int nAttempt)
{
    if (nAttempt == 1)
        return name;
    const size_t dot = name.find_last_of('.');
    const std::string suffix = "." + std::to_string(nAttempt);
    return dot == std::string::npos || dot == 0 ? name + suffix : name.substr(0, dot) + suffix + name.substr(dot);
}

// Writes the info file under a name no other trashed file has (O_EXCL claims it), then
// moves the file in under that name. Empty on success, else the reason.
QString MoveToTrash(const std::string& path, const std::string& trash)
{
    const QByteArray info = "[Trash Info]\nPath=" + EncodedPath(path) + "\nDeletionDate=" + DeletionDate() + "\n";
    for (int nAttempt = 1; nAttempt < 10000; ++nAttempt) {
        const std::string name = TrashName(NameOf(path), nAttempt);
        const std::string infoPath = trash + "/info/" + name + ".trashinfo";
        const int fd = open(infoPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0 && errno == EEXIST)
            continue;
        if (fd < 0)
            return QObject::tr("%1 cannot be written: %2").arg(Text(infoPath), Reason(errno));
        const bool bWritten = write(fd, info.constData(), info.size()) == info.size();
        const int nWriteError = errno;
        if (close(fd) != 0 || !bWritten) {
            unlink(infoPath.c_str());
            return QObject::tr("%1 cannot be written: %2").arg(Text(infoPath), Reason(bWritten ? errno : nWriteError));
        }
        const std::string trashedPath = trash + "/files/" + name;
        // Never over a file already there that has lost its info file.
        if (renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, trashedPath.c_str(), RENAME_NOREPLACE) == 0)
            return {};
        const int nError = errno;
        unlink(infoPath.c_str());
        if (nError != EEXIST)
            return Reason(nError);
    }
    return QObject::tr("no free name in %1").arg(Text(trash));
}

} // namespace

QStringList MoveFilesToTrash(const std::vector<std::string>& paths)
{
    QStringList failures;
    for (const std::string& path : paths) {
        QString reason;
        struct stat info;
        if (lstat(path.c_str(), &info) != 0) {
            reason = Reason(errno);
        } else {
            const std::string trash = TrashFor(path, info.st_dev, reason);
            if (!trash.empty())
                reason = MoveToTrash(path, trash);
        }
        if (!reason.isEmpty())
            failures.append(Text(NameOf(path)) + QStringLiteral(": ") + reason);
    }
    return failures;
}
