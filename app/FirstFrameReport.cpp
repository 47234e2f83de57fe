#include "FirstFrameReport.h"

#include "MainWindow.h"

#include <QTimer>

#include <cstdio>
#include <ctime>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

// Milliseconds since the kernel started this process (field 22 of /proc/self/stat, in
// clock ticks since boot); -1 when it cannot be read.
long long MillisecondsSinceProcessStart()
{
    std::ifstream stat("/proc/self/stat");
    std::string text;
    std::getline(stat, text);
    // The command name in parentheses may hold blanks: count the fields after it.
    const std::size_t nNameEnd = text.rfind(')');
    if (nNameEnd == std::string::npos)
        return -1;
    unsigned long long nStartTicks = 0;
    if (std::sscanf(text.c_str() + nNameEnd + 1,
                    " %*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %*u %*u %*d %*d %*d %*d %*d %*d %llu",
                    &nStartTicks) != 1)
        return -1;
    timespec now = {};
    clock_gettime(CLOCK_BOOTTIME, &now);
    const double dStart = static_cast<double>(nStartTicks) / static_cast<double>(sysconf(_SC_CLK_TCK));
    const double dNow = static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
    return static_cast<long long>((dNow - dStart) * 1000.0);
}

} // namespace

CFirstFrameReport::CFirstFrameReport(CMainWindow& mainWindow)
    : m_mainWindow(mainWindow)
{
    // Runs once the modal loop has started: the initialisation has made the video window
    // by then, and no frame is painted before the loop runs.
    QTimer::singleShot(0, this, &CFirstFrameReport::Watch);
}

void CFirstFrameReport::Watch()
{
    if (CVideoWindow* pWindow = m_mainWindow.m_engine.GetVideoWindow())
        connect(pWindow, &CVideoWindow::FramePainted, this, &CFirstFrameReport::OnFramePainted);
}

void CFirstFrameReport::OnFramePainted()
{
    if (m_bReported)
        return;
    m_bReported = true;
    std::printf("first frame painted after %lld ms\n", MillisecondsSinceProcessStart());
    std::fflush(stdout);
    // Not from inside the paint that reported the frame.
    QMetaObject::invokeMethod(&m_mainWindow, &QWidget::close, Qt::QueuedConnection);
}
