// The main window in the benchmark's own process over the virtual document camera at
// 1920 × 1080: the 2D panel's "Capture" until the file is written and its thumbnail listed,
// and full screen entered and left until the video paints in the window it moved to.

#include "AppSettings.h"
#include "AppUtility.h"
#include "ComponentsPlugin.h"
#include "DialogFullContral.h"
#include "DialogFullWindow.h"
#include "MainWindowLink.h"
#include "MediaLibrary.h"
#include "OrvantaDlg.h"
#include "ProgramResources.h"
#include "ShutterSound.h"
#include "SkinLibrary.h"
#include "VideoWindow.h"
#include "VirtualDevices.h"

#include <benchmark/benchmark.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImageReader>
#include <QTemporaryDir>

#include <gst/gst.h>

#include <cstdint>
#include <functional>
#include <memory>

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr std::int32_t kFrameTime = 333333;   // 30 frames a second

// Handles events until the condition holds or ten seconds passed; true when it held.
bool WaitFor(const std::function<bool()>& condition)
{
    QDeadlineTimer deadline(10000);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

// The main window in a fresh working folder whose settings name a capture folder there,
// showing the document camera at 1080p.
class CRunningMainWindow
{
public:
    CRunningMainWindow()
    {
        QDir::setCurrent(m_workingFolder.path());
        m_folder = m_workingFolder.path() + "/Captures";
        QDir().mkpath(m_folder);
        CAppSettings settings;
        settings.folder = QFile::encodeName(m_folder).toStdString();
        settings.SaveSettings();

        m_pDlg = std::make_unique<COrvantaDlg>();
        SetMainWindow(m_pDlg.get());
        m_pDlg->Create(nullptr);
        m_pDlg->show();

        // The format the camera's own sheet would choose, applied as the sheet applies it.
        CCaptureEngine& engine = m_pDlg->m_engine;
        engine.Stop();
        engine.RemoveCaptureChains();
        engine.SetCaptureFormat(kWidth, kHeight, kFrameTime);
        engine.BuildPreview();
        engine.PlaceVideoWindow(m_pDlg->m_picture, 0);
        engine.Run();
    }

    ~CRunningMainWindow()
    {
        m_pDlg->DestroyWindow();
        m_pDlg.reset();
        SetMainWindow(nullptr);
        QDir::setCurrent(QDir::tempPath());
    }

    // An error text, empty when the camera runs at 1080p and paints.
    QString Check()
    {
        int nWidth = 0;
        int nHeight = 0;
        std::int32_t nFrameTime = 0;
        m_pDlg->m_engine.GetCaptureFormat(nWidth, nHeight, nFrameTime);
        if (nWidth != kWidth || nHeight != kHeight)
            return QStringLiteral("the camera runs at %1 x %2").arg(nWidth).arg(nHeight);
        if (!WaitForFrameIn(m_pDlg->m_picture))
            return QStringLiteral("no frame painted");
        return {};
    }

    // True once the video window paints a frame inside pHost after this call.
    bool WaitForFrameIn(QWidget* pHost)
    {
        CVideoWindow* pVideo = m_pDlg->m_engine.GetVideoWindow();
        if (!pVideo)
            return false;
        bool bPainted = false;
        const QMetaObject::Connection connection = QObject::connect(
            pVideo, &CVideoWindow::FramePainted, [&] { bPainted = bPainted || pVideo->parentWidget() == pHost; });
        const bool bResult = WaitFor([&] { return bPainted; });
        QObject::disconnect(connection);
        return bResult;
    }

    static void Click(const CDialogBase& dialog, int nId)
    {
        if (auto* pButton = qobject_cast<QAbstractButton*>(dialog.GetDlgItem(nId)))
            pButton->click();
    }

    COrvantaDlg& Dlg() { return *m_pDlg; }
    const QString& Folder() const { return m_folder; }

private:
    QTemporaryDir m_workingFolder;
    QString m_folder;
    std::unique_ptr<COrvantaDlg> m_pDlg;
};

// "Capture" on the 2D panel until the file is on disk and the media library lists it with
// its thumbnail drawn. click_ms: the command itself (JPEG written, listing started, shutter
// sound started).
void BM_CaptureToThumbnail(benchmark::State& state)
{
    CRunningMainWindow window;
    if (const QString error = window.Check(); !error.isEmpty())
        return state.SkipWithError(error.toUtf8().constData());
    COrvantaDlg& dlg = window.Dlg();
    const CMediaLibrary& library = *dlg.GetMediaLibrary();
    WaitFor([&] { return !library.IsWorkerRunning(); });

    double dClickSeconds = 0.0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        CRunningMainWindow::Click(*dlg.m_p2DPanel, 1032);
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
    if (const QString error = window.Check(); !error.isEmpty())
        return state.SkipWithError(error.toUtf8().constData());
    COrvantaDlg& dlg = window.Dlg();

    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        CRunningMainWindow::Click(*dlg.m_p2DPanel, 1000);
        const bool bEntered = window.WaitForFrameIn(dlg.m_pFullWindow);
        const double dEnter = static_cast<double>(timer.nsecsElapsed()) / 1e9;

        timer.restart();
        if (dlg.m_pFullBar)
            CRunningMainWindow::Click(*dlg.m_pFullBar, CDialogFullContral::IDC_EXIT);
        const bool bLeft = window.WaitForFrameIn(dlg.m_picture)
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
