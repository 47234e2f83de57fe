#pragma once

#include "FrameScaler.h"
#include "FrameStore.h"

#include <QImage>
#include <QWidget>

#include <gst/gst.h>

#include <functional>
#include <memory>

// The video renderer's window: paints the newest frame of its frame store over its whole
// rectangle, zoomed by the factor its zoom source gives and through the threshold's output
// table when the frame carries one. The capture engine re-parents, places, hides and shows it; it holds no camera
// logic and is only touched on the UI thread.
class CVideoWindow : public QWidget
{
    Q_OBJECT
public:
    CVideoWindow();

    // The store whose newest frame the window paints; empty paints black.
    void SetFrameStore(std::shared_ptr<CFrameStore> pStore);

    // Where the zoom factor is read at each paint; empty paints the frame whole.
    void SetZoomSource(std::function<double()> zoomSource);

signals:
    // A frame was painted; pts is its presentation time stamp (running time of its capture).
    void FramePainted(GstClockTime pts);

protected:
    void paintEvent(QPaintEvent* pEvent) override;

private:
    std::shared_ptr<CFrameStore> m_pStore;
    std::function<double()> m_zoomSource;
    CFrameScaler m_scaler;
    QImage m_picture;    // the scaled frame, kept between paints to reuse its memory
};
