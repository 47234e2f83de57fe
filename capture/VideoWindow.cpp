#include "VideoWindow.h"

#include <QMouseEvent>
#include <QPainter>

#include <utility>

CVideoWindow::CVideoWindow()
{
    // Every pixel is painted on each frame: no background fill, no composition with the
    // host underneath.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    setAutoFillBackground(false);
}

void CVideoWindow::SetFrameStore(std::shared_ptr<CFrameStore> pStore)
{
    // A store left behind (its pipeline on its way out) makes no more pictures.
    if (m_pStore)
        m_pStore->SetShownPicture(nullptr);
    m_pStore = std::move(pStore);
    if (m_pStore)
        m_pStore->SetShownPicture(m_pShown);
    Remake();
}

void CVideoWindow::SetView(const CZoomView& view)
{
    m_view = view;
    m_pShown->SetView(view);
    Remake();
}

void CVideoWindow::SetColourPair(const CColourPair& pair)
{
    m_pShown->SetColourPair(pair);
    Remake();
}

void CVideoWindow::SetReadingGuide(const CReadingGuide& guide)
{
    m_guide = guide;
    update();
}

void CVideoWindow::SetSpokenWord(const CSpokenWordMark& mark)
{
    if (mark == m_spokenWord)
        return;
    m_spokenWord = mark;
    update();
}

QSize CVideoWindow::PictureSize() const
{
    // Nothing is made for a hidden window.
    return isVisible() ? size() * devicePixelRatioF() : QSize();
}

void CVideoWindow::Remake()
{
    m_pShown->SetSize(PictureSize());
    if (m_pStore)
    {
        if (const CGstSamplePtr pSample = m_pStore->Newest())
            m_pShown->Make(pSample.get());
    }
    update();
}

void CVideoWindow::resizeEvent(QResizeEvent*)
{
    Remake();
}

void CVideoWindow::showEvent(QShowEvent*)
{
    Remake();
}

void CVideoWindow::hideEvent(QHideEvent*)
{
    m_pShown->SetSize(QSize());
}

void CVideoWindow::mousePressEvent(QMouseEvent* pEvent)
{
    if (pEvent->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(pEvent);
    m_dragFrom = pEvent->position();
    setCursor(Qt::ClosedHandCursor);
}

void CVideoWindow::mouseMoveEvent(QMouseEvent* pEvent)
{
    if (!m_dragFrom || !(pEvent->buttons() & Qt::LeftButton) || width() <= 0 || height() <= 0)
        return QWidget::mouseMoveEvent(pEvent);
    const QPointF moved = pEvent->position() - *m_dragFrom;
    m_dragFrom = pEvent->position();
    emit Dragged(moved.x() / width(), moved.y() / height());
}

void CVideoWindow::mouseReleaseEvent(QMouseEvent* pEvent)
{
    if (pEvent->button() != Qt::LeftButton || !m_dragFrom)
        return QWidget::mouseReleaseEvent(pEvent);
    m_dragFrom.reset();
    unsetCursor();
}

void CVideoWindow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (m_pStore)
        m_pStore->BeginPaint();
    const CShownPicture::SPicture picture = m_pShown->Newest();
    // A new store shows black until its first frame.
    if (!m_pStore || !m_pStore->Newest() || picture.image.isNull())
    {
        painter.fillRect(rect(), Qt::black);
        return;
    }
    // Right after a resize the picture of the old size is stretched until the next one.
    painter.drawImage(rect(), picture.image);
    PaintReadingGuide(painter, rect(), m_guide);
    PaintSpokenWord(painter, rect(), m_view, m_spokenWord);
    emit FramePainted(picture.pts);
}
