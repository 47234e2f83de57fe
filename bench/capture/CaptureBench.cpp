/*
 * Measures the live preview, the saving of a snapshot and the scaling of one frame. The preview
 * and snapshot cases each build a CPreview, which brings the engine up on the virtual camera and
 * notes a count and a delay for new frames as they are painted. Preview lets the event loop run
 * for a fixed time and divides CPU readings from before and after by that count. Both need main to
 * have started GStreamer and Qt and registered the virtual devices.
 */
#include "CaptureEngine.h"
#include "CpuClock.h"
#include "FrameScaler.h"
#include "VirtualDeviceProvider.h"
#include "VirtualDevices.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <benchmark/benchmark.h>
#include <gst/gst.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace
{
constexpr int MeasureSeconds = 10;
constexpr std::int32_t FrameTime30 = 333333;

// Runs the event loop, idle between events, as the program does.
void ProcessEventsFor(int nMilliseconds)
{
    QEventLoop loop;
    QTimer::singleShot(nMilliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

// The tables in RegisterBenchmarks fill this by position, so a moved or inserted member means
// changing each row.
struct CPreviewSetup
{
    int nWidth;
    int nHeight;
    bool bBlackAndWhite;
    int nZoomSteps;    // 4 steps of 0.25: 2x
    int nHostWidth;    // the picture area of the main window, or the full screen
    int nHostHeight;
};

// The running preview of the virtual document camera in a shown host window.
class CPreview
{
public:
    // A failed step clears m_bReady and the later checked steps are skipped; nothing is thrown, so
    // callers must ask IsReady before measuring.
    explicit CPreview(const CPreviewSetup& setup)
    {
        m_host.setGeometry(0, 0, setup.nHostWidth, setup.nHostHeight);
        m_host.show();
        m_engine.CreatePipeline();
        // The virtual camera, also on a machine with cameras of its own.
        m_engine.EnumVideoDevices();
        const int nCamera = m_engine.FindVideoDevice(QString::fromUtf8(kDocumentCameraPath));
        m_bReady = m_engine.SelectVideoDevice(nCamera) == CaptureOk;
        m_engine.SetCaptureFormat(setup.nWidth, setup.nHeight, FrameTime30);
        m_bReady = m_bReady && m_engine.BuildPreview() == CaptureOk;
        if (setup.bBlackAndWhite)
            m_engine.GetPicture().StepContrast();
        for (int nStep = 0; nStep < setup.nZoomSteps; ++nStep)
            m_engine.GetPicture().ZoomIn();
        m_engine.PlaceVideoWindow(&m_host, 0);
        m_bReady = m_bReady && m_engine.Run() == CaptureOk;
        // With m_host as context the handler runs on the UI thread, so m_nPainted and m_delays
        // need no lock.
        QObject::connect(m_engine.GetVideoWindow(), &CVideoWindow::FramePainted, &m_host,
                         [this](GstClockTime pts) { OnPainted(pts); });
        // Let the pipeline settle: the first frames carry the start-up.
        ProcessEventsFor(1000);
    }

    ~CPreview()
    {
        // The host is destroyed before the engine, in reverse order of declaration, so the
        // pipeline has to stop here, while both still exist.
        m_engine.Stop();
        m_engine.ReleasePipeline();
    }

    // Ask before StartCounting, which sets m_nPainted back to 0 and so makes this false until the
    // next painted frame.
    bool IsReady() const { return m_bReady && m_nPainted > 0; }

    // Clearing m_lastPts lets the next painted frame count whatever its stamp.
    void StartCounting()
    {
        m_nPainted = 0;
        m_delays.clear();
        m_lastPts = GST_CLOCK_TIME_NONE;
    }

    int m_nPainted = 0;
    std::vector<double> m_delays;    // ms from capture time stamp to the end of painting
    CCaptureEngine m_engine;

private:
    void OnPainted(GstClockTime pts)
    {
        // Repaints of a frame already painted (exposure) are not new frames.
        if (GST_CLOCK_TIME_IS_VALID(m_lastPts) && pts <= m_lastPts)
            return;
        m_lastPts = pts;
        // Counted before the clock is looked up, so a frame without a usable time still counts and
        // m_delays can be shorter than m_nPainted.
        ++m_nPainted;
        GstElement* pGraph = m_engine.GetPipeline();
        GstClock* pClock = pGraph ? gst_pipeline_get_clock(GST_PIPELINE(pGraph)) : nullptr;
        if (!pClock || !GST_CLOCK_TIME_IS_VALID(pts))
            return;
        // Clock time less base time is the pipeline's running time, the scale the stamps are
        // compared on. A stamp of 2,000,000,000 ns painted at 2,045,000,000 ns gives a delay of 45
        // ms.
        const GstClockTime now = gst_clock_get_time(pClock) - gst_element_get_base_time(pGraph);
        gst_object_unref(pClock);
        m_delays.push_back(static_cast<double>(GST_CLOCK_DIFF(pts, now)) / 1e6);
    }

    QWidget m_host;
    bool m_bReady = false;
    GstClockTime m_lastPts = GST_CLOCK_TIME_NONE;
};

void Preview(benchmark::State& state, CPreviewSetup setup)
{
    CPreview preview(setup);
    if (!preview.IsReady())
    {
        state.SkipWithError("the preview did not start");
        return;
    }
    for (auto _ : state)
    {
        preview.StartCounting();
        const double dProcessStart = CpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
        const double dUiStart = CpuSeconds(CLOCK_THREAD_CPUTIME_ID);
        const double dXStart = XServerCpuSeconds();
        QElapsedTimer elapsed;
        elapsed.start();
        ProcessEventsFor(MeasureSeconds * 1000);
        const double dSeconds = static_cast<double>(elapsed.nsecsElapsed()) * 1e-9;
        const double dUi = CpuSeconds(CLOCK_THREAD_CPUTIME_ID) - dUiStart;
        const double dProcess = CpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - dProcessStart;
        const double dX = XServerCpuSeconds() - dXStart;
        state.SetIterationTime(dSeconds);

        // At least 1, so that the per-frame figures never divide by zero; painted_fps uses the
        // true count and shows 0.
        const double nFrames = std::max(preview.m_nPainted, 1);
        std::vector<double> delays = preview.m_delays;
        std::sort(delays.begin(), delays.end());
        // The index is rounded down: with 300 delays, 0.95 * 299 = 284.05 picks element 284, and
        // 1.0 picks the last. The empty test also keeps size() - 1 from wrapping round.
        const auto percentile = [&delays](double dShare) {
            return delays.empty() ? 0.0 : delays[static_cast<size_t>(dShare * static_cast<double>(delays.size() - 1))];
        };
        state.counters["painted_fps"] = preview.m_nPainted / dSeconds;
        // The UI thread's share is taken out, which leaves the work of the other threads. With 6 s
        // for the process, 1.5 s for the UI and 300 frames, this is 15 ms and painting 5 ms.
        state.counters["pipeline_ms_per_frame"] = 1000.0 * (dProcess - dUi) / nFrames;
        state.counters["paint_ms_per_frame"] = 1000.0 * dUi / nFrames;
        state.counters["process_core_percent"] = 100.0 * dProcess / dSeconds;
        state.counters["xserver_core_percent"] = dX >= 0 ? 100.0 * dX / dSeconds : -1.0;
        state.counters["delay_median_ms"] = percentile(0.5);
        state.counters["delay_p95_ms"] = percentile(0.95);
        state.counters["delay_max_ms"] = percentile(1.0);
    }
}

void SaveSnapshot(benchmark::State& state, CPreviewSetup setup)
{
    CPreview preview(setup);
    if (!preview.IsReady())
    {
        state.SkipWithError("the preview did not start");
        return;
    }
    // Frozen, as the user would take it; the picture keeps its full size.
    preview.m_engine.Pause();
    QTemporaryDir folder;
    const QString path = folder.filePath("snapshot.jpg");
    // Each round overwrites the same file, so the size read after the loop is that of the last
    // snapshot.
    for (auto _ : state)
    {
        if (preview.m_engine.GetFrames().SaveSnapshot(path) != 1)
            state.SkipWithError("no snapshot");
    }
    state.counters["file_kb"] = static_cast<double>(QFile(path).size()) / 1024.0;
}

// Painting's own work: a BGR frame scaled and converted into the window's pixels.
void ScaleFrame(benchmark::State& state)
{
    const int nSourceWidth = static_cast<int>(state.range(0));
    const int nSourceHeight = static_cast<int>(state.range(1));
    // Rows are padded to a multiple of 4 bytes: a width of 641 needs 1923 bytes and gets 1924.
    const int nStride = (3 * nSourceWidth + 3) / 4 * 4;
    std::vector<std::uint8_t> frame(static_cast<size_t>(nStride) * nSourceHeight);
    for (size_t i = 0; i < frame.size(); ++i)
        frame[i] = static_cast<std::uint8_t>(i * 7);
    QImage target(static_cast<int>(state.range(2)), static_cast<int>(state.range(3)), QImage::Format_RGB32);
    CFrameScaler scaler;
    for (auto _ : state)
    {
        scaler.Scale(frame.data(), nStride, nSourceWidth, nSourceHeight, CZoomView{1.0}, nullptr, target);
        benchmark::DoNotOptimize(target.constBits());
    }
    state.SetItemsProcessed(state.iterations() * target.width() * target.height());
}
// Source width and height, then target width and height: shrunk to a 16:9 picture 769 wide,
// unscaled, and enlarged by different factors across and down.
BENCHMARK(ScaleFrame)->Args({1920, 1080, 769, 432})->Args({1920, 1080, 1920, 1080})->Args({640, 480, 1920, 1080});

// The main window's picture area at its start-up size, and the full screen.
constexpr int PictureWidth = 769;
constexpr int PictureHeight = 516;

void RegisterBenchmarks()
{
    const struct
    {
        const char* name;
        CPreviewSetup setup;
    } previews[] = {
        {"Preview/1080p_bw_zoom2/picture_area", {1920, 1080, true, 4, PictureWidth, PictureHeight}},
        {"Preview/1080p_bw_zoom2/full_screen", {1920, 1080, true, 4, 1920, 1080}},
        {"Preview/1080p_colour_zoom1/picture_area", {1920, 1080, false, 0, PictureWidth, PictureHeight}},
        {"Preview/720p_bw_zoom2/picture_area", {1280, 720, true, 4, PictureWidth, PictureHeight}},
        {"Preview/2160p_bw_zoom2/full_screen", {3840, 2160, true, 4, 1920, 1080}},
    };
    // One iteration is already a whole measuring window, so the count is fixed at 1 and the time
    // is the one Preview reports itself.
    for (const auto& preview : previews)
        benchmark::RegisterBenchmark(preview.name, Preview, preview.setup)
            ->UseManualTime()
            ->Iterations(1)
            ->Unit(benchmark::kSecond);
    // Here the library picks the iteration count and may call SaveSnapshot several times, each
    // call starting a new preview outside the timed loop.
    benchmark::RegisterBenchmark("SaveSnapshot/1080p_bw_zoom2", SaveSnapshot,
                                 CPreviewSetup{1920, 1080, true, 4, PictureWidth, PictureHeight})
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("SaveSnapshot/1080p_colour", SaveSnapshot,
                                 CPreviewSetup{1920, 1080, false, 0, PictureWidth, PictureHeight})
        ->Unit(benchmark::kMillisecond);
}
}

int main(int argc, char** argv)
{
    // GStreamer and Qt take their own options out of argv first, leaving the rest to the benchmark
    // library. The QApplication must exist before a case creates its host widget.
    gst_init(&argc, &argv);
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    RegisterVirtualDevices();
    RegisterBenchmarks();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
