#include "SnapshotWriter.h"

#include "BackgroundPriority.h"
#include "RasterImage.h"
#include "FrameGrabber.h"
#include "ThumbnailCache.h"

#include <QThreadPool>

#include <sys/stat.h>

#include <cerrno>
#include <mutex>
#include <utility>

namespace
{
constexpr SaveFlags SnapshotFlags = 0x020000F0;    // JPEG, quality value 240

// One thread: the files are written, and reported, in the order they were asked for.
class COneThreadPool : public QThreadPool
{
public:
    COneThreadPool() { setMaxThreadCount(1); }
};

QThreadPool& WriterThread()
{
    static COneThreadPool pool;
    return pool;
}

// The desktop's thumbnail of the snapshot, from the picture still in memory: neither the
// library nor a file manager need decode the file again. Only logged when it fails: the
// snapshot itself is there.
void CacheThumbnail(const CRasterImage& image, const std::string& savedPath)
{
    struct stat info;
    if (image.GetBitCount() != 24 || ::stat(savedPath.c_str(), &info) != 0)
        return;
    const QImage picture(image.GetBits(), image.GetWidth(), image.GetHeight(), image.GetStride(), QImage::Format_BGR888);
    WriteCachedThumbnail(savedPath, info.st_mtime, picture, picture.size());
}

struct CSnapshotJob
{
    CPendingFrame frame;
    std::string path;
    CSnapshotWriter::Saved onSaved;
};
}

struct CSnapshotWriter::SShared
{
    std::mutex mutex;
    // Null once the writer is gone: a report made after that goes nowhere.
    QObject* pReceiver = nullptr;
};

CSnapshotWriter::CSnapshotWriter() : m_pShared(std::make_shared<SShared>())
{
    m_pShared->pReceiver = &m_receiver;
}

CSnapshotWriter::~CSnapshotWriter()
{
    // Reports already posted go with the receiver.
    const std::lock_guard lock(m_pShared->mutex);
    m_pShared->pReceiver = nullptr;
}

void CSnapshotWriter::Write(CPendingFrame frame, std::string path, Saved onSaved)
{
    // Shared: the pool's task must be copyable, the frame reference is not.
    auto pJob = std::make_shared<CSnapshotJob>(CSnapshotJob{std::move(frame), std::move(path), std::move(onSaved)});
    WriterThread().start([pShared = m_pShared, pJob] {
        LowerThisThreadsPriority();
        CSaveError error;
        std::string savedPath;
        const bool bSaved = Save(FinishFrame(pJob->frame).get(), pJob->path, error, &savedPath) == 1;
        pJob->frame.pSample.reset();
        // Under the lock the receiver cannot go away while the report is posted to it.
        const std::lock_guard lock(pShared->mutex);
        if (pShared->pReceiver)
        {
            QMetaObject::invokeMethod(
                pShared->pReceiver,
                [onSaved = std::move(pJob->onSaved), bSaved, savedPath, error] { onSaved(bSaved, savedPath, error); },
                Qt::QueuedConnection);
        }
    });
}

int CSnapshotWriter::Save(GstSample* pFrame, const std::string& path, CSaveError& error, std::string* pSavedPath)
{
    if (!pFrame)
    {
        error = {ENODATA, "no picture has come from the camera yet"};
        return 0;
    }
    CRasterImage image;
    if (!CFrameGrabber::CopyPicture(pFrame, image, kDpi))
    {
        error = {ENOMEM, "the picture could not be copied"};
        return 0;
    }
    std::string savedPath;
    const int nSaved = image.Save(path, SnapshotFlags, &savedPath);
    if (!nSaved)
    {
        error = image.GetLastSaveError();
        return nSaved;
    }
    CacheThumbnail(image, savedPath);
    if (pSavedPath)
        *pSavedPath = savedPath;
    return nSaved;
}

void CSnapshotWriter::FinishAll()
{
    WriterThread().waitForDone();
}
