/*
 * Pushes the picture model's state into the video window and sends drags back to the model as
 * pans. The model's change signals call the Show methods, which read the model afresh and do
 * nothing without a window; Create therefore runs all three once to bring a new window up to date.
 * Place then gives the window its parent, rectangle and visibility. The model's zoom reaches the
 * window only while it is switched on here.
 */
#include "VideoView.h"

#include "ColourPair.h"
#include "PictureModel.h"
#include "SpokenWordMark.h"
#include "VideoPlacement.h"
#include "VideoWindow.h"

CVideoView::CVideoView(CPictureModel& picture)
    : m_picture(picture)
{
    // m_receiver is destroyed with this object, which cuts the connections, so a model that lives
    // longer never calls a view that is gone.
    QObject::connect(&picture, &CPictureModel::ViewChanged, &m_receiver, [this] { ShowView(); });
    QObject::connect(&picture, &CPictureModel::ColourPairChanged, &m_receiver, [this] { ShowColourPair(); });
    QObject::connect(&picture, &CPictureModel::ReadingGuideChanged, &m_receiver, [this] { ShowReadingGuide(); });
}

CVideoView::~CVideoView()
{
    Release();
}

void CVideoView::Create()
{
    Release();
    m_pWindow = new CVideoWindow;
    m_bHidden = false;
    ShowColourPair();
    ShowReadingGuide();
    ShowView();
    // Dragging moves the picture with the pointer: the view goes the other way.
    QObject::connect(m_pWindow, &CVideoWindow::Dragged, &m_receiver,
                     [this](double dX, double dY) { m_picture.PanBy(-dX, -dY); });
}

void CVideoView::Release()
{
    // Null as well when a host has already deleted the window as its child, so it is not deleted
    // twice.
    if (m_pWindow)
    {
        m_pWindow->hide();
        m_pWindow->setParent(nullptr);
        delete m_pWindow.data();
    }
    m_pWindow = nullptr;
}

int CVideoView::Place(QWidget* pHost, int nMode, QSize pictureSize)
{
    if (!pHost)
        return -1;
    // Remembered before the window is checked, so the host is known even while there is no window.
    m_pOwner = pHost;
    if (!m_pWindow)
        return -1;
    if (nMode >= 0)
        m_nPlacementMode = nMode;
    if (m_pWindow->parentWidget() != pHost)
        m_pWindow->setParent(pHost);
    // A window just given a new parent stays hidden on this path, since setParent hides a widget.
    if (pictureSize.isEmpty())
        return -1;
    const std::optional<QRect> place =
        CVideoPlacement::Compute(m_nPlacementMode, pHost->width(), pHost->height(), pictureSize.width(),
                                 pictureSize.height(), pHost->mapToGlobal(QPoint(0, 0)).x());
    if (place)
        m_pWindow->setGeometry(*place);
    // Needed after a change of host even when the hidden flag is unchanged, because setParent has
    // hidden the window.
    m_pWindow->setVisible(!m_bHidden);
    return 0;
}

int CVideoView::SetHidden(bool bHidden)
{
    if (!m_pWindow)
        return 0;
    m_bHidden = bHidden;
    // Without a host the window would appear as a window of its own.
    m_pWindow->setVisible(!bHidden && m_pWindow->parentWidget());
    return 0;
}

void CVideoView::SetZoomShown(bool bShown)
{
    m_bZoomShown = bShown;
    ShowView();
}

CZoomView CVideoView::GetShownView() const
{
    const QPointF centre = m_picture.GetViewCentre();
    return CZoomView{m_bZoomShown ? m_picture.GetZoom() : 1.0, centre.x(), centre.y()}.Clamped();
}

void CVideoView::SetSpokenWord(const QRectF& box)
{
    m_spokenWord = box;
    // The reader's eyes follow the voice: a word out of sight brings the view to it.
    if (!box.isEmpty() && !IsInView(box, GetShownView()))
        m_picture.CentreOn(box.center());
    ShowReadingGuide();
}

void CVideoView::Repaint()
{
    if (m_pWindow)
        m_pWindow->update();
}

void CVideoView::ShowView()
{
    if (m_pWindow)
        m_pWindow->SetView(GetShownView());
}

void CVideoView::ShowColourPair()
{
    if (m_pWindow)
        m_pWindow->SetColourPair(ColourPairs()[m_picture.GetColourPair()]);
}

void CVideoView::ShowReadingGuide()
{
    if (!m_pWindow)
        return;
    const CReadingGuide& guide = m_picture.GetReadingGuide();
    m_pWindow->SetReadingGuide(guide);
    // The mark is drawn in the reading line's colours.
    m_pWindow->SetSpokenWord({m_spokenWord, guide.colour, guide.edge});
}
