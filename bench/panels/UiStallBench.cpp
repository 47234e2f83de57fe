// The longest time the UI thread stays busy (the longest gap between two turns of its event
// loop, seen by a 1 ms timer) during what users do with the camera: a snapshot at 1080p, the
// stop of a recording until its file is done, a switch from 2D to 3D mode and back, and the
// listing of 500 snapshots. The goal is one frame of the screen, 16 ms. The real main window
// runs over the virtual document and stereo cameras; each run starts once the window has
// settled, so that no start-up work is counted against the first action.

#include "AppUtility.h"
#include "CaptureSession.h"
#include "ComponentsPlugin.h"
#include "Dialog3D.h"
#include "MainWindowControls.h"
#include "MediaLibrary.h"
#include "MainWindow.h"
#include "ProgramResources.h"
#include "RunningMainWindow.h"
#include "SkinLibrary.h"
#include "VirtualDevices.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTimer>

#include <gst/gst.h>

#include <algorithm>

namespace {

constexpr int kSnapshots = 500;

// The longest gap between two ticks of a 1 ms timer while it runs.
class CStallWatch
{
public:
    CStallWatch()
    {
        m_ticker.setTimerType(Qt::PreciseTimer);
        QObject::connect(&m_ticker, &QTimer::timeout, [this] {
            const qint64 nNow = m_clock.nsecsElapsed();
            m_nLongestNs = std::max(m_nLongestNs, nNow - m_nLastNs);
            m_nLastNs = nNow;
        });
    }
    void Start()
    {
        m_nLongestNs = 0;
        m_nLastNs = 0;
        m_clock.start();
        m_ticker.start(1);
    }
    // The longest gap in milliseconds, the time up to this call included.
    double Stop()
    {
        m_nLongestNs = std::max(m_nLongestNs, m_clock.nsecsElapsed() - m_nLastNs);
        m_ticker.stop();
        return static_cast<double>(m_nLongestNs) / 1e6;
    }

private:
    QTimer m_ticker;
    QElapsedTimer m_clock;
    qint64 m_nLastNs = 0;
    qint64 m_nLongestNs = 0;
};

// The capture folder's files.
QStringList FilesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files);
}

// Lets what the window starts in the background (the web views' engine) finish starting:
// until the event loop turned for a whole second without a gap over 50 ms, 30 s at most.
void Settle()
{
    QElapsedTimer clock;
    clock.start();
    qint64 nLastTickMs = 0;
    qint64 nQuietSinceMs = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        const qint64 nNow = clock.elapsed();
        if (nNow - nLastTickMs > 50)
            nQuietSinceMs = nNow;
        nLastTickMs = nNow;
    });
    ticker.start(1);
    WaitFor([&] { return clock.elapsed() - nQuietSinceMs > 1000; }, 30000);
}

enum EAction { kSnapshot, kRecordingStop, kModeSwitch, kListing };

// One action, watched from its start until what it started is done; false when it failed.
bool RunAction(EAction eAction, CRunningMainWindow& run, CStallWatch& watch, double& dStallMs)
{
    CMainWindow& dlg = run.Dlg();
    const CMediaLibrary& library = *dlg.GetMediaLibrary();
    switch (eAction) {
    case kSnapshot: {
        const qsizetype nBefore = FilesIn(run.Folder()).size();
        watch.Start();
        Click(*dlg.m_p2DPanel, 1032);
        const bool bDone = WaitFor([&] { return FilesIn(run.Folder()).size() > nBefore; });
        dStallMs = watch.Stop();
        return bDone;
    }
    case kRecordingStop: {
        CCaptureSession& session = dlg.m_engine.GetSession();
        Click(*dlg.m_p3DPanel, CDialog3D::IDC_RECORD);
        if (!session.IsRecording())
            return false;
        QElapsedTimer recorded;
        recorded.start();
        WaitFor([&] { return recorded.elapsed() > 1000; });
        watch.Start();
        Click(*dlg.m_p3DPanel, CDialog3D::IDC_RECORD);
        const bool bDone = WaitFor([&] { return !session.IsRecording(); });
        dStallMs = watch.Stop();
        return bDone;
    }
    case kModeSwitch: {
        watch.Start();
        dlg.OnCommand(IDC_MODE3D);
        dlg.OnCommand(IDC_MODE2D);
        QCoreApplication::processEvents();
        dStallMs = watch.Stop();
        return dlg.GetModes().GetMode() == 0;
    }
    case kListing: {
        watch.Start();
        dlg.ListCaptureFolder(QFile::encodeName(run.Folder()).toStdString());
        // Drawing 500 thumbnails of 1080p pictures takes a while on a busy machine.
        const bool bDone = WaitFor(
            [&] {
                return !library.IsWorkerRunning()
                    && library.GetFileNames().size() >= static_cast<size_t>(kSnapshots);
            },
            120000);
        dStallMs = watch.Stop();
        return bDone;
    }
    }
    return false;
}

void BM_UiStall(benchmark::State& state)
{
    const auto eAction = static_cast<EAction>(state.range(0));
    CRunningMainWindow run;
    CMainWindow& dlg = run.Dlg();
    WaitFor([&] { return static_cast<bool>(dlg.m_engine.GetFrames().CopyCurrentFrame()); });
    Settle();
    if (eAction == kRecordingStop)
        dlg.OnCommand(IDC_MODE3D);
    if (eAction == kListing) {
        Click(*dlg.m_p2DPanel, 1032);
        if (!WaitFor([&] { return FilesIn(run.Folder()).size() == 1; }))
            return state.SkipWithError("no snapshot to copy");
        const QString strFirst = run.Folder() + "/" + FilesIn(run.Folder()).value(0);
        for (int n = 1; n < kSnapshots; ++n)
            QFile::copy(strFirst, run.Folder() + QString("/copy%1.jpg").arg(n, 3, 10, QChar('0')));
    }
    CStallWatch watch;
    double dLongest = 0.0;
    for (auto _ : state) {
        double dStallMs = 0.0;
        if (!RunAction(eAction, run, watch, dStallMs))
            return state.SkipWithError("the action did not finish");
        dLongest = std::max(dLongest, dStallMs);
        state.SetIterationTime(dStallMs / 1000.0);
    }
    state.counters["ui_stall_max_ms"] = dLongest;
}
BENCHMARK(BM_UiStall)
    ->ArgName("action")
    ->Arg(kSnapshot)
    ->Arg(kRecordingStop)
    ->Arg(kModeSwitch)
    ->Arg(kListing)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

} // namespace

int main(int argc, char** argv)
{
    gst_init(&argc, &argv);
    QApplication application(argc, argv);
    RegisterProgramResources();
    benchmark::Initialize(&argc, argv);
    RegisterComponents();
    RegisterVirtualDevices();
    CVirtualDevices::AddStereoCamera(kStereoCameraPath);
    SkinInitialize();
    SkinLoadFile(CAppUtility().GetAppFolder() + "/Kestrin.smf");
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    SkinShutdown();
    return 0;
}
