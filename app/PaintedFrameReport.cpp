#include "PaintedFrameReport.h"

#include "MainWindow.h"

#include <QTimer>

#include <cstdio>

CPaintedFrameReport::CPaintedFrameReport(CMainWindow& mainWindow)
    : m_mainWindow(mainWindow)
{
    // The video window exists once the modal loop runs.
    QTimer::singleShot(0, this, &CPaintedFrameReport::Watch);
    auto* pTimer = new QTimer(this);
    connect(pTimer, &QTimer::timeout, this, &CPaintedFrameReport::Print);
    pTimer->start(1000);
}

void CPaintedFrameReport::Watch()
{
    CVideoWindow* pWindow = m_mainWindow.m_engine.GetVideoWindow();
    if (!pWindow)
        return;
    connect(pWindow, &CVideoWindow::FramePainted, this, [this](GstClockTime nPts) {
        // A repaint of the frame already shown (an exposure) is no new frame.
        if (m_bAnyPainted && nPts <= m_nLastPts)
            return;
        m_bAnyPainted = true;
        m_nLastPts = nPts;
        ++m_nPainted;
    });
}

void CPaintedFrameReport::Print() const
{
    std::printf("frames painted %lld\n", m_nPainted);
    std::fflush(stdout);
}
