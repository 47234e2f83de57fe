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
    bool bCached = true;       // through the desktop's thumbnail cache (ThumbnailPainter.h)
};

// Draws thumbnails on as many threads as there are cores, and hands them back through
// ThumbnailDrawn, queued to the thread this object lives on, in the order asked, whichever
// thread finishes first. Neither side ever waits for the other: the destructor cancels the
// work, decodes under way included (so that a program that ends is not held up by them), and
// lets the threads end by themselves, keeping only the state they share.
class CThumbnailWorker : public QObject
{
    Q_OBJECT

public:
    explicit CThumbnailWorker(QObject* pParent = nullptr);
    ~CThumbnailWorker() override;

    // Replaces the work still waiting with these requests of listing nListing, handed back
    // first to last; thumbnails being drawn for older requests are dropped.
    void Request(quint64 nListing, std::vector<SThumbnailRequest> requests);

signals:
    void ThumbnailDrawn(quint64 nListing, int nItem, const QImage& thumbnail);

private:
    struct SShared;
    static void Run(const std::shared_ptr<SShared>& pShared);

    std::shared_ptr<SShared> m_pShared;
};
