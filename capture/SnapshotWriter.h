#pragma once

#include "FinishedFrame.h"
#include "GstOwners.h"
#include "ImageFileHandler.h"

#include <QObject>

#include <functional>
#include <memory>
#include <string>

// Writes snapshots as 300 dpi JPEG files on a thread of its own, one after another in the
// order they were asked for, and reports each to the thread that made the writer (the UI
// thread, whose event loop delivers the report). Asking only hands over a reference to the
// frame. A file asked for is always finished, also after its writer has gone; its report
// then goes nowhere.
class CSnapshotWriter
{
public:
    static constexpr int kDpi = 300;

    // bSaved when the file was written, under savedPath (the name asked for, or a free one
    // beside it when that was taken); otherwise error says why.
    using Saved = std::function<void(bool bSaved, const std::string& savedPath, const CSaveError& error)>;

    CSnapshotWriter();
    // Drops the reports still to come; never waits for the files.
    ~CSnapshotWriter();
    CSnapshotWriter(const CSnapshotWriter&) = delete;
    CSnapshotWriter& operator=(const CSnapshotWriter&) = delete;

    // Has frame (a BGR frame of the grabber, finished on the writer's thread; none when there
    // is none) written to path (the file system's bytes) after the snapshots asked for before;
    // onSaved runs on this object's thread once it is written or failed.
    void Write(CPendingFrame frame, std::string path, Saved onSaved);

    // The picture of pFrame written to path right here, its thumbnail to the desktop's
    // thumbnail cache. 1 when written, and pSavedPath, when given, gets the file's name; 0
    // when not, error says why.
    static int Save(GstSample* pFrame, const std::string& path, CSaveError& error,
                    std::string* pSavedPath = nullptr);

    // Waits until every file asked for is written: at the program's end, before GStreamer
    // goes, since the files still to be written hold its frames.
    static void FinishAll();

private:
    struct SShared;
    std::shared_ptr<SShared> m_pShared;
    QObject m_receiver;     // lives on the thread that made the writer; reports go to it
};
