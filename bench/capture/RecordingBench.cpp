/*
 * Measures how many captured frames reach the recorded file and what recording costs. Record
 * starts a preview once; each round then replaces it with a recording, lets the event loop run for
 * a fixed time and stops the engine. Pad probes count frames before the queue, behind it and at
 * the encoder, and ffprobe counts those in the finished file, so a loss can be placed between two
 * stages. The round ends by building the preview again.
 */
#include "CaptureEngine.h"
#include "CpuClock.h"
#include "VirtualDeviceNames.h"
#include "VirtualDevices.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <benchmark/benchmark.h>
#include <gst/gst.h>

#include <atomic>
#include <ctime>
#include <fstream>
#include <sstream>
#include <string>

// Recording through the whole engine, as the 3D panel starts and stops it: the virtual camera
// at 30 frames a second and the virtual microphone into the file, the unprocessed picture in
// the main window's picture area beside it. Run under a virtual X server, e.g.
// xvfb-run -a -s "-screen 0 1920x1080x24" bin/recording_bench
namespace
{
constexpr int RecordSeconds = 20;
constexpr std::int32_t FrameTime30 = 333333;
constexpr int PictureWidth = 769;    // the main window's picture area at its start-up size
constexpr int PictureHeight = 516;
// Serves only as the divisor of file_rate_per_target; it is not handed to the engine here.
constexpr double BitRate = 524288.0;

void ProcessEventsFor(int nMilliseconds)
{
    QEventLoop loop;
    QTimer::singleShot(nMilliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

// Counts the buffers that pass a pad of an element of the pipeline.
class CBufferCounter
{
public:
    CBufferCounter(GstElement* pGraph, const char* elementName, const char* padName)
    {
        // The lookup returns a reference of its own, dropped once the pad is found. The pad's
        // reference is kept until the destructor; a missing element or pad leaves m_pPad null,
        // which IsAttached reports.
        GstElement* pElement = gst_bin_get_by_name(GST_BIN(pGraph), elementName);
        m_pPad = pElement ? gst_element_get_static_pad(pElement, padName) : nullptr;
        if (pElement)
            gst_object_unref(pElement);
        if (m_pPad)
            m_nProbe = gst_pad_add_probe(m_pPad, GST_PAD_PROBE_TYPE_BUFFER, &CBufferCounter::Count, this, nullptr);
    }

    ~CBufferCounter()
    {
        if (m_pPad)
        {
            // Count writes through the pointer to this object, so the probe must go before the
            // counter does.
            gst_pad_remove_probe(m_pPad, m_nProbe);
            gst_object_unref(m_pPad);
        }
    }

    bool IsAttached() const { return m_pPad != nullptr; }
    // Reads and clears in one atomic step, so a buffer counted meanwhile is not lost.
    long Take() { return m_nCount.exchange(0); }

private:
    // Runs on the thread that pushes the buffer, not the UI thread, hence the atomic counter. The
    // return value lets the buffer pass on.
    static GstPadProbeReturn Count(GstPad*, GstPadProbeInfo*, gpointer pData)
    {
        ++static_cast<CBufferCounter*>(pData)->m_nCount;
        return GST_PAD_PROBE_OK;
    }

    GstPad* m_pPad = nullptr;
    gulong m_nProbe = 0;
    std::atomic<long> m_nCount{0};
};

// The property must be a 64-bit unsigned one, because g_object_get writes its value straight into
// nValue. A missing element gives 0.
guint64 ElementCount(GstElement* pGraph, const char* elementName, const char* property)
{
    guint64 nValue = 0;
    if (GstElement* pElement = gst_bin_get_by_name(GST_BIN(pGraph), elementName))
    {
        g_object_get(pElement, property, &nValue, nullptr);
        gst_object_unref(pElement);
    }
    return nValue;
}

// The frames and duration an independent reader finds in the file; -1 frames when it
// cannot read it.
void ReadFile(const QString& path, long& nFrames, double& dSeconds)
{
    QProcess probe;
    probe.start("ffprobe", {"-v", "error", "-count_frames", "-select_streams", "v:0", "-show_entries",
                            "stream=nb_read_frames:format=duration", "-of", "default=noprint_wrappers=1", path});
    nFrames = -1;
    dSeconds = 0.0;
    // Waits up to five minutes, since counting means reading the whole file; a probe that does not
    // start also ends here.
    if (!probe.waitForFinished(300000) || probe.exitCode() != 0)
        return;
    for (const QByteArray& line : probe.readAllStandardOutput().split('\n'))
    {
        // The offsets 15 and 9 are the lengths of the two prefixes, so "nb_read_frames=600" leaves
        // "600".
        if (line.startsWith("nb_read_frames="))
            nFrames = line.mid(15).toLong();
        if (line.startsWith("duration="))
            dSeconds = line.mid(9).toDouble();
    }
}

void Record(benchmark::State& state, int nWidth, int nHeight)
{
    QWidget host;
    host.setGeometry(0, 0, PictureWidth, PictureHeight);
    host.show();
    CCaptureEngine engine;
    engine.CreatePipeline();
    engine.EnumVideoDevices();
    bool bReady = engine.SelectVideoDevice(engine.FindVideoDevice(QString::fromUtf8(kDocumentCameraPath))) == CaptureOk;
    engine.SetCaptureFormat(nWidth, nHeight, FrameTime30);
    bReady = bReady && engine.BuildPreview() == CaptureOk;
    engine.PlaceVideoWindow(&host, 0);
    bReady = bReady && engine.Run() == CaptureOk;
    long nPainted = 0;
    QObject::connect(engine.GetVideoWindow(), &CVideoWindow::FramePainted, &host, [&nPainted] { ++nPainted; });
    ProcessEventsFor(1000);
    if (!bReady || nPainted == 0)
    {
        state.SkipWithError("the preview did not start");
        return;
    }
    QTemporaryDir folder;
    const QString base = folder.filePath("recording.asf");

    for (auto _ : state)
    {
        engine.SetVideoHidden(true);
        engine.Stop();
        engine.RemoveCaptureChains();
        engine.SelectAudioDevice(0);
        engine.SetRecordBaseName(base);
        if (engine.BuildRecording() != CaptureOk)
        {
            state.SkipWithError("the recording was not built");
            return;
        }
        engine.PlaceVideoWindow(&host, 0);
        GstElement* pGraph = engine.GetPipeline();
        // The counters are destroyed at the end of the round, after ReleasePipeline; their own pad
        // references keep the pads valid until then.
        CBufferCounter captured(pGraph, "Video Queue", "sink");
        CBufferCounter queued(pGraph, "Video Queue", "src");
        CBufferCounter encoded(pGraph, "Video Encoder", "sink");
        if (!captured.IsAttached() || !queued.IsAttached() || !encoded.IsAttached())
        {
            state.SkipWithError("the recording chain is not as expected");
            return;
        }
        engine.Run();
        // Leaves out what the preview painted before this recording.
        nPainted = 0;
        const double dProcessStart = CpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
        const double dXStart = XServerCpuSeconds();
        QElapsedTimer elapsed;
        elapsed.start();
        ProcessEventsFor(RecordSeconds * 1000);
        const double dSeconds = static_cast<double>(elapsed.nsecsElapsed()) * 1e-9;
        const double dProcess = CpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - dProcessStart;
        const double dX = XServerCpuSeconds() - dXStart;
        // Taken before Stop, so that preview_fps covers just the time in dSeconds.
        const long nShown = nPainted;

        QElapsedTimer stopping;
        stopping.start();
        engine.Stop();
        const double dStopMs = static_cast<double>(stopping.nsecsElapsed()) * 1e-6;
        // Read after Stop, to include frames that pass while the engine is stopping. The element
        // counts need pGraph, so they must be read before ReleasePipeline.
        const long nCaptured = captured.Take();
        const long nQueued = queued.Take();
        const long nEncoded = encoded.Take();
        const guint64 nDuplicated = ElementCount(pGraph, "Video Rate", "duplicate");
        const guint64 nRateDropped = ElementCount(pGraph, "Video Rate", "drop");
        state.SetIterationTime(dSeconds);

        // The file is expected under the base name with the ending added, as recording.asf.wmv.
        const QString path = base + ".wmv";
        long nWritten = 0;
        double dFileSeconds = 0.0;
        ReadFile(path, nWritten, dFileSeconds);
        const double dFileBits = 8.0 * static_cast<double>(QFile(path).size());
        state.counters["captured_frames"] = static_cast<double>(nCaptured);
        // Frames that entered the queue but did not leave it: 600 in and 590 out give 10.
        state.counters["queue_dropped"] = static_cast<double>(nCaptured - nQueued);
        state.counters["encoded_frames"] = static_cast<double>(nEncoded);
        state.counters["written_frames"] = static_cast<double>(nWritten);
        // With 570 written of 600 captured this is 0.95. An unreadable file has -1 written frames
        // and so turns the ratio negative.
        state.counters["written_per_captured"] = nCaptured > 0 ? static_cast<double>(nWritten) / nCaptured : 0.0;
        state.counters["rate_duplicated"] = static_cast<double>(nDuplicated);
        state.counters["rate_dropped"] = static_cast<double>(nRateDropped);
        state.counters["preview_fps"] = static_cast<double>(nShown) / dSeconds;
        state.counters["process_core_percent"] = 100.0 * dProcess / dSeconds;
        state.counters["xserver_core_percent"] = dX >= 0 ? 100.0 * dX / dSeconds : -1.0;
        state.counters["file_seconds"] = dFileSeconds;
        // A file of 1,310,720 bytes lasting 20 s has 524,288 bits a second: 524.288 here and 1.0
        // against the target.
        state.counters["file_kbit_per_s"] = dFileSeconds > 0 ? dFileBits / dFileSeconds / 1000.0 : 0.0;
        state.counters["file_rate_per_target"] = dFileSeconds > 0 ? dFileBits / dFileSeconds / BitRate : 0.0;
        state.counters["stop_ms"] = dStopMs;

        // Back to the preview, as the panel's stop does, for the next round.
        engine.ReleasePipeline();
        // The same sequence as at the start of Record; keep the two alike.
        engine.CreatePipeline();
        engine.EnumVideoDevices();
        engine.SelectVideoDevice(engine.FindVideoDevice(QString::fromUtf8(kDocumentCameraPath)));
        engine.SetCaptureFormat(nWidth, nHeight, FrameTime30);
        engine.BuildPreview();
        engine.PlaceVideoWindow(&host, 0);
        engine.Run();
        QObject::connect(engine.GetVideoWindow(), &CVideoWindow::FramePainted, &host, [&nPainted] { ++nPainted; });
        // Removed so that a later round cannot measure an old file.
        QFile::remove(path);
    }
    engine.Stop();
    engine.ReleasePipeline();
}
}

BENCHMARK_CAPTURE(Record, 720p, 1280, 720)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(Record, 1080p, 1920, 1080)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

int main(int argc, char** argv)
{
    // Devices are registered after GStreamer is up and before a case looks for the camera.
    gst_init(&argc, &argv);
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    RegisterVirtualDevices();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
