#include "PictureSizeReader.h"

#include "RegularFile.h"

#include <QFile>
#include <QImageReader>
#include <QThreadPool>

#include <mutex>

struct CPictureSizeReader::SShared
{
    std::mutex mutex;
    // Null once the reader is gone: an answer after that goes nowhere.
    CPictureSizeReader* pOwner = nullptr;
};

QSize ReadPictureSize(const std::string& path)
{
    QFile file;
    struct stat info;
    if (!OpenRegularFile(path, file, info))
        return {};
    return QImageReader(&file).size();
}

CPictureSizeReader::CPictureSizeReader(QObject* pParent)
    : QObject(pParent), m_pShared(std::make_shared<SShared>())
{
    m_pShared->pOwner = this;
}

CPictureSizeReader::~CPictureSizeReader()
{
    const std::lock_guard lock(m_pShared->mutex);
    m_pShared->pOwner = nullptr;
}

void CPictureSizeReader::Start(const std::string& path)
{
    QThreadPool::globalInstance()->start([pShared = m_pShared, path] {
        const QSize size = ReadPictureSize(path);
        // Under the lock the owner cannot go away while the signal is posted to it.
        const std::lock_guard lock(pShared->mutex);
        if (pShared->pOwner)
            emit pShared->pOwner->SizeRead(size);
    });
}
