#include "FrameCopies.h"

#include "FrameGrabber.h"
#include "RasterImage.h"

#include <QFile>

#include <new>

CFrameCopies::CFrameCopies(std::function<CPendingFrame()> newest)
    : m_newest(std::move(newest))
{
}

CFrameBlock CFrameCopies::CopyCurrentFrame() const
{
    CFrameBlock block;
    const CGstSamplePtr pFrame = FinishFrame(m_newest());
    const long nSize = CFrameGrabber::BlockSize(pFrame.get());
    if (nSize <= 0)
        return block;
    block.pBytes.reset(new (std::nothrow) unsigned char[static_cast<size_t>(nSize)]);
    if (!block.pBytes)
        return block;
    block.nSize = nSize;
    CFrameGrabber::CopyBlock(pFrame.get(), block.pBytes.get(), nSize);
    return block;
}

bool CFrameCopies::GrabFrame(CRasterImage& image) const
{
    return CFrameGrabber::CopyPicture(FinishFrame(m_newest()).get(), image, CSnapshotWriter::kDpi);
}

int CFrameCopies::SaveSnapshot(const QString& strPath, CSaveError* pError) const
{
    CSaveError error;
    const CGstSamplePtr pFrame = FinishFrame(m_newest());
    const int nSaved = CSnapshotWriter::Save(pFrame.get(), QFile::encodeName(strPath).toStdString(), error);
    if (!nSaved && pError)
        *pError = error;
    return nSaved;
}

void CFrameCopies::SaveSnapshotLater(const QString& strPath, CSnapshotWriter::Saved onSaved)
{
    m_snapshotWriter.Write(m_newest(), QFile::encodeName(strPath).toStdString(), std::move(onSaved));
}

QImage CFrameCopies::CopyPageForReading() const
{
    // The camera's own picture, before the black-and-white stage: one threshold for the whole
    // frame turns grey print, print under a lamp's glare or a page on a dark desk white, and the
    // recogniser evens out the paper itself.
    return FramePicture(m_newest().pSample.get());
}
