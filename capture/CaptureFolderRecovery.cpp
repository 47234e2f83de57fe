/*
 * Sweeps a capture folder on a worker thread for what killed programs left behind. Start creates
 * an object owned by the receiver, whose thread runs Sweep: stale snapshot files go first, then
 * each part file is locked, completed in place and renamed. The count travels back through a
 * queued call, which runs the callback and schedules the object's deletion. The atomic stop flag
 * and the join in the destructor keep the worker from outliving the object it uses.
 */
#include "CaptureFolderRecovery.h"

#include "AsfRecovery.h"
#include "FreeFileName.h"
#include "StagedFile.h"
#include "UserNotice.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace
{
Q_LOGGING_CATEGORY(lcRecovery, "talwick.capture")

constexpr const char* PartSuffix = ".part";
constexpr const char* RecoveredInfix = "-recovered";

// The part file's lock while it is recovered: a running recording holds it, and so does
// another instance's recovery of the same file.
class CPartLock
{
public:
    // flock belongs to the open file, not to the process, so a recorder in this same process that
    // opened the file itself also keeps the lock from being taken. O_CLOEXEC keeps child programs
    // from inheriting the descriptor and with it the lock.
    explicit CPartLock(const QByteArray& path) : m_nFd(open(path.constData(), O_RDONLY | O_CLOEXEC))
    {
        // LOCK_NB makes a busy file fail at once instead of stalling the sweep until its recording
        // ends. A file that cannot be opened, such as one gone since the folder was listed, counts
        // as not held too.
        m_bHeld = m_nFd >= 0 && flock(m_nFd, LOCK_EX | LOCK_NB) == 0;
    }
    ~CPartLock()
    {
        if (m_nFd >= 0)
            close(m_nFd);
    }
    // A copy would close the same descriptor twice and drop the lock early.
    CPartLock(const CPartLock&) = delete;
    CPartLock& operator=(const CPartLock&) = delete;

    bool IsHeld() const { return m_bHeld; }

private:
    int m_nFd;
    bool m_bHeld = false;
};

QString Seconds(qint64 nMilliseconds)
{
    return QString::number(static_cast<double>(nMilliseconds) / 1000.0, 'f', 1);
}

// Recovers one part file; true when a recording was recovered.
bool RecoverPart(const QDir& folder, const QString& strPartName)
{
    const QString strPart = folder.filePath(strPartName);
    const QByteArray part = QFile::encodeName(strPart);
    // Held until the function returns, so completing, removing and renaming all happen under the
    // lock.
    const CPartLock lock(part);
    if (!lock.IsHeld())
        return false;

    qint64 nMilliseconds = 0;
    switch (CAsfRecovery::Complete(strPart, nMilliseconds))
    {
    case CAsfRecovery::EResult::Empty:
        qCInfo(lcRecovery).noquote() << "Removed the interrupted recording" << strPart << "which holds no picture";
        QFile::remove(strPart);
        return false;
    case CAsfRecovery::EResult::Unreadable:
        ReportFailure(lcRecovery(), QObject::tr("The interrupted recording %1 in %2 could not be recovered: it "
                                                "cannot be read as a recording.")
                                        .arg(strPartName, folder.path()));
        return false;
    case CAsfRecovery::EResult::Recovered:
        break;
    }

    // The suffix is cut from the whole path, so the stem keeps its folder: "/v/a.wmv.part" becomes
    // "/v/a.wmv" before the split.
    const auto [stem, extension] = SplitExtension(part.left(part.size() - qstrlen(PartSuffix)).toStdString());
    const std::string recovered = RenameToFreeName(part.toStdString(), stem + RecoveredInfix, extension);
    if (recovered.empty())
    {
        // Saved first, because building the message may change errno.
        const int nError = errno;
        ReportFailure(lcRecovery(), QObject::tr("The interrupted recording %1 in %2 could not be renamed: %3.")
                                        .arg(strPartName, folder.path(), QString::fromLocal8Bit(std::strerror(nError))));
        return false;
    }
    const QString strRecovered = QFileInfo(QFile::decodeName(QByteArray::fromStdString(recovered))).fileName();
    ReportState(lcRecovery(), QObject::tr("An interrupted recording was recovered as %1 (%2 seconds) in %3.")
                                  .arg(strRecovered, Seconds(nMilliseconds), folder.path()));
    return true;
}
}

CCaptureFolderRecovery::CCaptureFolderRecovery(QObject* pReceiver) : QObject(pReceiver)
{
}

CCaptureFolderRecovery::~CCaptureFolderRecovery()
{
    // Set before the join; otherwise the wait would last for all remaining files.
    m_bStop = true;
    if (m_thread.joinable())
        m_thread.join();
}

void CCaptureFolderRecovery::Start(QObject* pReceiver, const QString& strFolder, std::function<void()> onRecovered)
{
    auto* pRecovery = new CCaptureFolderRecovery(pReceiver);
    pRecovery->m_thread = std::thread([pRecovery, strFolder, onRecovered = std::move(onRecovered)] {
        const int nRecovered = Sweep(strFolder, pRecovery->m_bStop);
        // Runs unless the receiver, and with it this object, is gone by then.
        QMetaObject::invokeMethod(
            pRecovery,
            [pRecovery, nRecovered, onRecovered] {
                if (nRecovered > 0 && onRecovered)
                    onRecovered();
                pRecovery->deleteLater();
            },
            Qt::QueuedConnection);
    });
}

int CCaptureFolderRecovery::Sweep(const QString& strFolder, const std::atomic<bool>& bStop)
{
    const QDir folder(strFolder);
    const int nRemoved = CStagedFile::RemoveStale(QFile::encodeName(strFolder).toStdString());
    if (nRemoved > 0)
        qCInfo(lcRecovery).noquote() << "Removed" << nRemoved << "temporary files of interrupted snapshots in"
                                     << strFolder;
    int nRecovered = 0;
    const QStringList parts =
        folder.entryList({QStringLiteral("*.wmv") + PartSuffix}, QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& strPart : parts)
    {
        // Checked before each file, so one that was begun is finished.
        if (bStop)
            break;
        if (RecoverPart(folder, strPart))
            ++nRecovered;
    }
    return nRecovered;
}
