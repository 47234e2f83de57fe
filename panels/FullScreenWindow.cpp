#include "FullScreenWindow.h"

#include "CaptureEngine.h"
#include "FullScreenBar.h"
#include "MainWindowLink.h"
#include "NoticeLabel.h"
#include "ReadAloud.h"
#include "Resource.h"
#include "SkinLibrary.h"
#include "VideoPlacement.h"
#include "VideoWindow.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QWheelEvent>

CFullScreenWindow::CFullScreenWindow()
    : CDialogBase(IDD_FULLSCREENWINDOW)
{
}

bool CFullScreenWindow::OnInitDialog()
{
    CDialogBase::OnInitDialog();
    SkinApplyToDialog(this, QStringLiteral("DialogEx"));
    // The window list and screen readers name windows by their titles.
    setWindowTitle(QCoreApplication::translate("Talwick", "Talwick full screen"));
    new CNoticeLabel(this);  // failures and state changes, over the full-screen picture
    return true;
}

void CFullScreenWindow::ShowOverScreen(QSize screenSize, CCaptureEngine& engine, int nPlacementMode)
{
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        showFullScreen();
    else {
        setGeometry(0, 0, screenSize.width(), screenSize.height());
        showNormal();
    }
    m_pEngine = &engine;
    engine.PlaceVideoWindow(this, nPlacementMode);
}

void CFullScreenWindow::OnSize(int cx, int cy)
{
    CDialogBase::OnSize(cx, cy);
    const CVideoWindow* pVideo = m_pEngine ? m_pEngine->GetVideoWindow() : nullptr;
    if (pVideo && pVideo->parentWidget() == this)
        m_pEngine->PlaceVideoWindow(this, CVideoPlacement::KeepMode);
}

bool CFullScreenWindow::PreTranslateMessage(const QKeyEvent& key, int nCtrlId)
{
    CMainWindowLink* pMain = GetMainWindow();
    // While the page is read aloud, Escape stops the voice first.
    if (key.key() == Qt::Key_Escape && HandleReadAloudKey(key))
        return true;
    if (key.key() != Qt::Key_Escape) {
        // After a click on the picture this window has the keys; the bar's shortcuts still
        // work from here.
        if (pMain && pMain->m_pFullBar
            && (pMain->m_pFullBar->HandlePictureKey(key) || pMain->m_pFullBar->PostShortcutCommand(key)))
            return true;
        return CDialogBase::PreTranslateMessage(key, nCtrlId);
    }
    if (pMain && pMain->m_pFullBar)
        QMetaObject::invokeMethod(pMain->m_pFullBar.data(), &QWidget::close, Qt::QueuedConnection);
    if (pMain)
        pMain->SetFullScreen(false);
    QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
    return true;
}

void CFullScreenWindow::wheelEvent(QWheelEvent* pEvent)
{
    // The bar has the focus while full screen is on, and the wheel zooms wherever the
    // pointer is, the picture included.
    CMainWindowLink* pMain = GetMainWindow();
    if (pMain && pMain->m_pFullBar) {
        QCoreApplication::sendEvent(pMain->m_pFullBar.data(), pEvent);
        return;
    }
    CDialogBase::wheelEvent(pEvent);
}

void CFullScreenWindow::OnClose()
{
    // A close request from outside leaves full screen through the bar, which puts the video
    // back first: it would go down with this window otherwise. Leaving by the bar or by
    // Escape closes the bar first or has it on its way out.
    CMainWindowLink* pMain = GetMainWindow();
    if (pMain && pMain->m_pFullBar && pMain->m_pFullBar->IsCreated()
        && pMain->m_pFullBar->GetFadeState() != CFullScreenBar::kFadeClosing)
        pMain->m_pFullBar->close();
    CDialogBase::OnClose();
}

void CFullScreenWindow::OnDestroy()
{
    CDialogBase::OnDestroy();
    deleteLater();
}
