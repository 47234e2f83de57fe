#pragma once

#include "ColourPair.h"
#include "GstOwners.h"
#include "ZoomAxis.h"

#include <QImage>

// A frame of the live picture as the grabber keeps it, with what is still to be done to it
// before it is kept: the picture is shown at the window's size, but a snapshot or a copied
// frame is the camera's whole frame as the threshold and zoom stages draw it.
struct CPendingFrame
{
    CGstSamplePtr pSample;   // a BGR frame; null when none has come
    CZoomView view;          // the zoom factor and the point it was centred on when it was taken
    CColourPair pair;        // the colours a black-and-white table's black and white are shown in
};

// The frame finished at the camera's size: the output table its buffer carries written into
// all three bytes of every pixel, then the zoom drawn as the zoom stage draws it. The same
// sample when there is nothing to do; null when there is no frame or it cannot be read.
CGstSamplePtr FinishFrame(const CPendingFrame& frame);

// A copy of a BGR frame's picture; null when there is none or it cannot be read.
QImage FramePicture(GstSample* pSample);
