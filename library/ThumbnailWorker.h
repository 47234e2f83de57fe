#pragma once

#include <QImage>
#include <QObject>

#include <memory>
#include <string>
#include <vector>

// One thumbnail a listing wants: its item and the picture it is drawn from.
struct SThumbnailRequest
{
    int nItem = 0;
    std::string picturePath;   // the file system's bytes
};

// Draws thumbnails on a thread of its own, in the order asked, and hands each back through
// ThumbnailDrawn, queued to the thread this object lives on. Neither side ever waits for
// the other: the destructor cancels the work and lets the thread end by itself, keeping
// only the state the two share.
class CThumbnailWorker : public QObject
{
    Q_OBJECT

public:
    explicit CThumbnailWorker(QObject* pParent = nullptr);
    ~CThumbnailWorker() override;

    // Replaces the work still waiting with these requests of listing nListing, drawn
    // first to last; a thumbnail already being drawn for an older listing is dropped.
    // Starts the thread the first time; false, with nothing to be drawn, when it cannot
    // be started.
    bool Request(quint64 nListing, std::vector<SThumbnailRequest> requests);

signals:
    void ThumbnailDrawn(quint64 nListing, int nItem, const QImage& thumbnail);

private:
    struct SShared;
    static void Run(const std::shared_ptr<SShared>& pShared);

    std::shared_ptr<SShared> m_pShared;
    bool m_bStarted = false;
};
