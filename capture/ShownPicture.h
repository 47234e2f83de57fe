#pragma once

#include "FrameScaler.h"

#include <QImage>
#include <QSize>

#include <gst/gst.h>

#include <mutex>

// The picture the video window shows, made from each frame on the thread that delivers it:
// the window's own thread then only draws a finished picture, and its event loop turns on
// while the next one is made. The window sets the size and the zoom view; a new frame, or the window
// for a frame it already has when those change, makes the picture again.
class CShownPicture
{
public:
    struct SPicture
    {
        QImage image;                                // Format_RGB32 at the size set; null before the first
        GstClockTime pts = GST_CLOCK_TIME_NONE;      // the time stamp of the frame it was made from
    };

    // Any thread: the size in device pixels and the zoom view the next picture is made at.
    void SetSize(QSize size);
    void SetView(const CZoomView& view);
    void SetColourPair(const CColourPair& pair);

    // Any thread: makes the picture of the camera's BGR frame (with the threshold's output
    // table when it carries one) and hands it on as the newest. Nothing is made while the
    // size is empty or the frame is not BGR.
    void Make(GstSample* pSample);

    // Any thread: the newest picture.
    SPicture Newest() const;

private:
    // A picture buffer of the size that nobody but this object holds, so that it can be
    // written while the window still draws the previous one.
    QImage& FreeBuffer(QSize size);

    std::mutex m_makeLock;    // one picture made at a time: the scaler and the buffers are shared
    CFrameScaler m_scaler;
    QImage m_buffers[3];      // the newest, the one being drawn, the one being made

    mutable std::mutex m_lock;
    QSize m_size;
    CZoomView m_view;
    CColourPair m_pair;
    SPicture m_newest;
};
