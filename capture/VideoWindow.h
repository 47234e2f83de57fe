#pragma once

#include "FrameStore.h"
#include "ReadingGuide.h"
#include "ShownPicture.h"
#include "SpokenWordMark.h"

#include <QImage>
#include <QWidget>

#include <gst/gst.h>

#include <memory>
#include <optional>

// The video renderer's window: paints the newest frame of its frame store over its whole
// rectangle, zoomed by the view set and through the threshold's output table when the
// frame carries one. The picture is made at the window's size on the thread that delivers
// the frame (CShownPicture); painting only draws it. The capture engine re-parents, places,
// hides and shows it; it holds no camera logic and is only touched on the UI thread.
class CVideoWindow : public QWidget
{
    Q_OBJECT
public:
    CVideoWindow();

    // The store whose newest frame the window paints; empty paints black.
    void SetFrameStore(std::shared_ptr<CFrameStore> pStore);

    // The zoom factor and centre point the frames are shown at (factor 1.0 shows them
    // whole); the newest frame is shown so at once, so that a frozen picture follows too.
    void SetView(const CZoomView& view);
    // The colours black-and-white pictures are shown in; the newest frame follows at once.
    void SetColourPair(const CColourPair& pair);
    // The reading line and strip drawn over the picture.
    void SetReadingGuide(const CReadingGuide& guide);
    // The word being read aloud, marked over the picture.
    void SetSpokenWord(const CSpokenWordMark& mark);

signals:
    // A frame was painted; pts is its presentation time stamp (running time of its capture).
    void FramePainted(GstClockTime pts);
    // The picture was dragged with the left button by dX, dY times the window's width and
    // height (right and down are positive).
    void Dragged(double dX, double dY);

protected:
    void paintEvent(QPaintEvent* pEvent) override;
    void resizeEvent(QResizeEvent* pEvent) override;
    void showEvent(QShowEvent* pEvent) override;
    void hideEvent(QHideEvent* pEvent) override;
    void mousePressEvent(QMouseEvent* pEvent) override;
    void mouseMoveEvent(QMouseEvent* pEvent) override;
    void mouseReleaseEvent(QMouseEvent* pEvent) override;

private:
    // Makes the picture of the newest frame again, at the size and zoom now set.
    void Remake();
    QSize PictureSize() const;

    std::shared_ptr<CFrameStore> m_pStore;
    CReadingGuide m_guide;
    CZoomView m_view;
    CSpokenWordMark m_spokenWord;
    std::optional<QPointF> m_dragFrom;    // where the left button was last seen while it is down
    const std::shared_ptr<CShownPicture> m_pShown = std::make_shared<CShownPicture>();
};
