// The main window in the benchmark's own process over the virtual document camera at
// 1920 × 1080: the 2D panel's "Capture" until the file is written and its thumbnail listed,
// and full screen entered and left until the video paints in the window it moved to.

#include "AppUtility.h"
#include "ComponentsPlugin.h"
#include "FullScreenBar.h"
#include "FullScreenWindow.h"
#include "MediaLibrary.h"
#include "MainWindow.h"
#include "ProgramResources.h"
#include "RunningMainWindow.h"
#include "ShutterSound.h"
#include "SkinLibrary.h"
#include "VideoWindow.h"
#include "VirtualDevices.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QImageReader>

#include <gst/gst.h>

#include <cstdint>

namespace {

constexpr int kWidth = CRunningMainWindow::kWidth;
constexpr int kHeight = CRunningMainWindow::kHeight;

// True once the video window paints a frame inside pHost after this call.
bool WaitForFrameIn(CMainWindow& dlg, QWidget* pHost)
{
    CVideoWindow* pVideo = dlg.m_engine.GetVideoWindow();
    if (!pVideo)
        return false;
    bool bPainted = false;
    const QMetaObject::Connection connection = QObject::connect(
        pVideo, &CVideoWindow::FramePainted, [&] { bPainted = bPainted || pVideo->parentWidget() == pHost; });
    const bool bResult = WaitFor([&] { return bPainted; });
    QObject::disconnect(connection);
    return bResult;
}

// An error text, empty when the window's camera runs at 1080p and paints.
QString Check(CRunningMainWindow& window)
{
    int nWidth = 0;
    int nHeight = 0;
    std::int32_t nFrameTime = 0;
    window.Dlg().m_engine.GetCaptureFormat(nWidth, nHeight, nFrameTime);
    if (nWidth != kWidth || nHeight != kHeight)
        return QStringLiteral("the camera runs at %1 x %2").arg(nWidth).arg(nHeight);
    if (!WaitForFrameIn(window.Dlg(), window.Dlg().m_picture))
        return QStringLiteral("no frame painted");
    return {};
}

// "Capture" on the 2D panel until the file is on disk and the media library lists it with
// its thumbnail drawn. click_ms: the command itself (JPEG written, listing started, shutter
// sound started).
void BM_CaptureToThumbnail(benchmark::State& state)
{
    CRunningMainWindow window;
    if (const QString error = Check(window); !error.isEmpty())
        return state.SkipWithError(error.toUtf8().constData());
    CMainWindow& dlg = window.Dlg();
    const CMediaLibrary& library = *dlg.GetMediaLibrary();
    WaitFor([&] { return !library.IsWorkerRunning(); });

    double dClickSeconds = 0.0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        Click(*dlg.m_p2DPanel, 1032);
        dClickSeconds += static_cast<double>(timer.nsecsElapsed()) / 1e9;
        const bool bListed = WaitFor([&] {
            const QStringList files = QDir(window.Folder()).entryList({"*.jpg"}, QDir::Files);
            // No thumbnail still to come: the one item's is drawn.
            return files.size() == 1 && library.GetFileNames().size() == 1 && !library.IsWorkerRunning();
        });
        state.SetIterationTime(static_cast<double>(timer.nsecsElapsed()) / 1e9);
        if (!bListed)
            return state.SkipWithError("the snapshot was not listed");

        // Each round starts from an empty folder, so that the listing does not grow.
        const QStringList files = QDir(window.Folder()).entryList({"*.jpg"}, QDir::Files);
        if (QImageReader(window.Folder() + "/" + files.value(0)).size() != QSize(kWidth, kHeight))
            return state.SkipWithError("the snapshot is not 1920 x 1080");
        QFile::remove(window.Folder() + "/" + files.value(0));
        dlg.ListCaptureFolder(QFile::encodeName(window.Folder()).toStdString());
        WaitFor([&] { return !library.IsWorkerRunning() && library.GetFileNames().empty(); });
    }
    state.counters["click_ms"] = dClickSeconds * 1000.0 / static_cast<double>(state.iterations());
}
BENCHMARK(BM_CaptureToThumbnail)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

// The shutter sound's start alone: the sound plays on while the event loop goes on.
void BM_ShutterSound(benchmark::State& state)
{
    for (auto _ : state)
        PlayShutterSound();
}
BENCHMARK(BM_ShutterSound)->Unit(benchmark::kMillisecond)->Iterations(20);

// Full screen entered (argument 1) or left (0) until the video paints in its new window;
// leaving counts until both full-screen windows are gone as well.
void BM_FullScreenSwitch(benchmark::State& state)
{
    const bool bEnter = state.range(0) != 0;
    CRunningMainWindow window;
    if (const QString error = Check(window); !error.isEmpty())
        return state.SkipWithError(error.toUtf8().constData());
    CMainWindow& dlg = window.Dlg();

    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        Click(*dlg.m_p2DPanel, 1000);
        const bool bEntered = WaitForFrameIn(dlg, dlg.m_pFullWindow);
        const double dEnter = static_cast<double>(timer.nsecsElapsed()) / 1e9;

        timer.restart();
        if (dlg.m_pFullBar)
            Click(*dlg.m_pFullBar, CFullScreenBar::IDC_EXIT);
        const bool bLeft = WaitForFrameIn(dlg, dlg.m_picture)
                        && WaitFor([&] { return !dlg.m_pFullWindow && !dlg.m_pFullBar; });
        const double dLeave = static_cast<double>(timer.nsecsElapsed()) / 1e9;
        if (!bEntered || !bLeft)
            return state.SkipWithError("the video did not move");
        state.SetIterationTime(bEnter ? dEnter : dLeave);
    }
}
BENCHMARK(BM_FullScreenSwitch)
    ->ArgName("enter")
    ->Arg(1)
    ->Arg(0)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);

} // namespace

// The program's own start-up: GStreamer with the program's elements and the virtual devices,
// the application object and the skin beside the program.
int main(int argc, char** argv)
{
    gst_init(&argc, &argv);
    QApplication application(argc, argv);
    RegisterProgramResources();
    benchmark::Initialize(&argc, argv);
    RegisterComponents();
    RegisterVirtualDevices();
    SkinInitialize();
    SkinLoadFile(CAppUtility().GetAppFolder() + "/Kestrin.smf");
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    SkinShutdown();
    return 0;
}
