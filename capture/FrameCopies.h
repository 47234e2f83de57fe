#pragma once

#include "FinishedFrame.h"
#include "SnapshotWriter.h"

#include <QImage>
#include <QString>

#include <functional>
#include <memory>

class CRasterImage;
struct CSaveError;

// A copy of the newest frame as a DIB block: 24-bit BGR rows padded to 4 bytes, bottom row
// first. Empty (no bytes) when there is none.
struct CFrameBlock
{
    std::unique_ptr<unsigned char[]> pBytes;
    long nSize = 0;

    explicit operator bool() const { return pBytes != nullptr; }
};

// Copies of the newest frame as the picture shows it (the view, the colour pair): as a
// block, as a raster, as a snapshot file now or from a worker thread, and the whole page for
// reading aloud. UI thread only.
class CFrameCopies
{
public:
    // newest gives the newest frame with the view and colours it is shown in.
    explicit CFrameCopies(std::function<CPendingFrame()> newest);

    // Empty before the first frame.
    CFrameBlock CopyCurrentFrame() const;
    // Fills image with the newest frame at 300 dpi, top row first. False before the first.
    bool GrabFrame(CRasterImage& image) const;
    // Saves the newest frame as a 300 dpi JPEG. 1 when the file was written; 0 when not (no
    // frame yet, or the file could not be written), with the reason in pError when given.
    int SaveSnapshot(const QString& strPath, CSaveError* pError = nullptr) const;
    // The same without waiting: takes the newest frame now and has it saved on a worker
    // thread, after the snapshots asked for before. onSaved(bSaved, error) runs on the UI
    // thread once the file is written or not; a file still being written when the copies go
    // is finished, unreported.
    void SaveSnapshotLater(const QString& strPath, CSnapshotWriter::Saved onSaved);
    // The newest frame whole, in the camera's colours, whatever the zoom, the colour pair and
    // black and white: the page to read aloud. Null before the first frame.
    QImage CopyPageForReading() const;

private:
    std::function<CPendingFrame()> m_newest;
    CSnapshotWriter m_snapshotWriter;
};
