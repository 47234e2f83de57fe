#pragma once

#include <QObject>
#include <QSize>

#include <memory>
#include <string>

// Reads the size in pixels of a picture file on a worker thread and hands it back through
// SizeRead, on the thread this object lives on: the file may be slow, or no file at all (a
// FIFO under a picture's name is never waited for). Destroying the reader drops the answer;
// nobody waits for the worker.
class CPictureSizeReader : public QObject
{
    Q_OBJECT

public:
    explicit CPictureSizeReader(QObject* pParent = nullptr);
    ~CPictureSizeReader() override;

    // path: the file system's bytes. Gives an invalid size when the file is no regular file
    // or its header cannot be read.
    void Start(const std::string& path);

signals:
    void SizeRead(QSize size);

private:
    struct SShared;
    std::shared_ptr<SShared> m_pShared;
};

// The size a regular picture file's header gives; invalid otherwise. Blocks: for workers.
QSize ReadPictureSize(const std::string& path);
