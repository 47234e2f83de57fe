#pragma once

#include "BitmapInfoHeader.h"
#include "FrameStore.h"
#include "GstOwners.h"

#include <functional>
#include <memory>

class CRasterImage;

// The "Sample Grabber" of the preview: an appsink that accepts BGR frames and keeps the
// newest one, readable at any time (also while the pipeline is paused), and that asks for a
// paint when a frame arrives. It is the one place that knows the row order of the frames:
// GStreamer frames run top-down, the DIB blocks it hands out run bottom row first.
class CFrameGrabber
{
public:
    // onFrame is called on a streaming thread for the first frame after each paint; it must
    // only hand work to the UI thread.
    explicit CFrameGrabber(std::function<void()> onFrame);
    ~CFrameGrabber();
    CFrameGrabber(const CFrameGrabber&) = delete;
    CFrameGrabber& operator=(const CFrameGrabber&) = delete;

    // The appsink; null when it could not be created.
    GstElement* GetElement() const { return m_pSink.get(); }
    const std::shared_ptr<CFrameStore>& GetStore() const { return m_pStore; }

    // Size in bytes of the newest frame as a DIB block; 0 before the first frame.
    long GetBufferSize() const;

    // Copies the newest frame into pBlock as a DIB block (24-bit BGR, rows padded to 4
    // bytes, bottom row first), never more than nSize bytes. Returns the bytes written.
    long GetCurrentBuffer(unsigned char* pBlock, long nSize) const;

    // The same for any BGR frame as this grabber keeps them.
    static long BlockSize(GstSample* pSample);
    static long CopyBlock(GstSample* pSample, unsigned char* pBlock, long nSize);

    // Makes pImage the picture of pSample (a BGR frame, as this grabber keeps them) at nDpi,
    // top row first. False, pImage untouched, without a sample or when it is not BGR.
    static bool CopyPicture(GstSample* pSample, CRasterImage& image, int nDpi);

    // Width, height and DIB header of the frames the grabber is connected for. False before
    // the chain has agreed on a format.
    bool GetConnectedFormat(int& nWidth, int& nHeight, BitmapInfoHeader& header) const;

private:
    CGstElementPtr m_pSink;
    std::shared_ptr<CFrameStore> m_pStore;
};
