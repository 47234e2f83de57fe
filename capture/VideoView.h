#pragma once

#include "VideoWindow.h"
#include "ZoomAxis.h"

#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QSize>
#include <QWidget>

class CPictureModel;

// The video window and what it shows of the picture model: the view (zoom and centre), the
// colour pair, the reading line and strip, and the mark of the word read aloud; where it is
// placed and whether it is hidden. Drags on it move the model's view. UI thread only.
class CVideoView
{
public:
    explicit CVideoView(CPictureModel& picture);
    ~CVideoView();
    CVideoView(const CVideoView&) = delete;
    CVideoView& operator=(const CVideoView&) = delete;

    // A new window in place of the one there was, showing the model as it is.
    void Create();
    void Release();
    // May be null; a host may delete it with itself.
    CVideoWindow* GetWindow() const { return m_pWindow.data(); }
    // The widget the window was placed in last; null before.
    QWidget* GetOwner() const { return m_pOwner; }

    // Makes pHost the window's parent and places a picture of pictureSize in it: nMode 0 fits
    // with the aspect ratio, 2 takes the native size on an odd screen column, -1 keeps the
    // last mode. -1 without a host, a window or a size.
    int Place(QWidget* pHost, int nMode, QSize pictureSize);
    // Hides or shows the window; 0 without one.
    int SetHidden(bool bHidden);
    // The window shows itself again when it is next placed, as a new renderer would.
    void ShowWhenPlaced() { m_bHidden = false; }
    // Whether the window draws the model's zoom (the preview), or the picture unmagnified
    // (a recording's).
    void SetZoomShown(bool bShown);
    // What the window shows: the zoom factor and the point it is centred on.
    CZoomView GetShownView() const;
    // Marks the word being read aloud (shares of the frame; empty clears it); a magnified
    // view moves to show it when it lies outside.
    void SetSpokenWord(const QRectF& box);
    void Repaint();

private:
    void ShowView();
    void ShowReadingGuide();
    void ShowColourPair();

    CPictureModel& m_picture;
    QPointer<CVideoWindow> m_pWindow;    // owned
    QPointer<QWidget> m_pOwner;
    int m_nPlacementMode = 0;
    bool m_bHidden = false;
    bool m_bZoomShown = false;
    QRectF m_spokenWord;
    QObject m_receiver;                  // context of the model's connections
};
