// The live picture as a user runs it: the CPU the whole program (with every process it
// started) uses per painted frame, 1080p at 30 frames a second, black and white at zoom 2 in
// the main window, without and with a web page (a remote banner from 127.0.0.1) beside it;
// beside it a stock GStreamer chain that crops first and scales to the
// same window size, in this process; and the memory the program's process tree holds after
// half a minute of preview; and the main window's run again with every reading tool on. Run under a virtual X server with xdotool installed, e.g.
// xvfb-run -a -s "-screen 0 1920x1080x24" bin/live_bench

#include "TestHttpServer.h"
#include "VirtualDevices.h"

#include <benchmark/benchmark.h>
#include <gst/gst.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <csignal>
#include <functional>
#include <map>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kSettleSeconds = 3;
constexpr int kMeasureSeconds = 10;

// The median of the iterations' figures: one slow stretch of a busy machine moves it least.
double Median(std::vector<double> values)
{
    if (values.empty())
        return -1.0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The pid and every process below it, from the parent fields of /proc/<pid>/stat.
QList<qint64> ProcessTree(qint64 nRoot)
{
    std::multimap<qint64, qint64> children;
    for (const QString& entry : QDir("/proc").entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool bNumber = false;
        const qint64 nPid = entry.toLongLong(&bNumber);
        if (!bNumber)
            continue;
        QFile stat("/proc/" + entry + "/stat");
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray text = stat.readAll();
        const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 1)
            children.emplace(fields[1].toLongLong(), nPid);
    }
    QList<qint64> tree{nRoot};
    for (qsizetype i = 0; i < tree.size(); ++i) {
        const auto range = children.equal_range(tree[i]);
        for (auto it = range.first; it != range.second; ++it)
            tree.append(it->second);
    }
    return tree;
}

// User and system CPU seconds of the process tree's live processes.
double TreeCpuSeconds(qint64 nRoot)
{
    long long nTicks = 0;
    for (const qint64 nPid : ProcessTree(nRoot)) {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(nPid));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray text = stat.readAll();
        // Fields 14 and 15: user and system time; the list starts at field 3.
        const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 12)
            nTicks += fields[11].toLongLong() + fields[12].toLongLong();
    }
    return static_cast<double>(nTicks) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// Proportional set size of the process tree in MB: shared pages split among their users.
double TreePssMegabytes(qint64 nRoot)
{
    double dKilobytes = 0.0;
    for (const qint64 nPid : ProcessTree(nRoot)) {
        QFile rollup(QStringLiteral("/proc/%1/smaps_rollup").arg(nPid));
        if (!rollup.open(QIODevice::ReadOnly))
            continue;
        const QRegularExpressionMatch match =
            QRegularExpression("\\nPss:\\s+(\\d+) kB").match(QString::fromLatin1(rollup.readAll()));
        if (match.hasMatch())
            dKilobytes += match.captured(1).toDouble();
    }
    return dKilobytes / 1024.0;
}

// Each iteration counts the frames shown and the CPU used over kMeasureSeconds; the counters
// are the medians: CPU milliseconds a frame, and frames a second under rateName.
void MeasurePerFrame(benchmark::State& state, const std::function<long long()>& framesShown,
                     const std::function<double()>& cpuSeconds, const char* pszRateName)
{
    std::vector<double> cpuPerFrame;
    std::vector<double> frameRate;
    for (auto _ : state) {
        const long long nFramesBefore = framesShown();
        const double dCpuBefore = cpuSeconds();
        QElapsedTimer elapsed;
        elapsed.start();
        QThread::sleep(kMeasureSeconds);
        const long long nFrames = framesShown() - nFramesBefore;
        const double dCpu = cpuSeconds() - dCpuBefore;
        const double dSeconds = static_cast<double>(elapsed.nsecsElapsed()) * 1e-9;
        state.SetIterationTime(dSeconds);
        cpuPerFrame.push_back(nFrames > 0 ? 1000.0 * dCpu / static_cast<double>(nFrames) : -1.0);
        frameRate.push_back(static_cast<double>(nFrames) / dSeconds);
    }
    state.counters["cpu_ms_per_frame"] = Median(cpuPerFrame);
    state.counters[pszRateName] = Median(frameRate);
}

// The program with the demonstration cameras, in a fresh working folder, reporting the frames
// it paints; with a banner list address, the banner shows the list's pages in a web view.
class CRunningTalwick
{
public:
    explicit CRunningTalwick(const std::string& bannerList = std::string())
    {
        if (!bannerList.empty()) {
            QFile list(m_folder.filePath(QStringLiteral("adaddr.xml")));
            if (list.open(QIODevice::WriteOnly))
                list.write(QByteArray::fromStdString("<?xml version=\"1.0\"?><adaddr><addr>" + bannerList + "</addr></adaddr>"));
        }
        m_process.setWorkingDirectory(m_folder.path());
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // The user's own picture settings (a turn, a colour pair) stay out of the figures.
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), m_folder.filePath(QStringLiteral("config")));
        environment.insert(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"), QStringLiteral("1"));
        environment.insert(QStringLiteral("QTWEBENGINE_CHROMIUM_FLAGS"), QStringLiteral("--disable-gpu"));
        m_process.setProcessEnvironment(environment);
        m_process.start(QStringLiteral(TALWICK_PROGRAM), {"--demo", "--benchmark-painted-frames"});
        m_process.waitForStarted();
    }

    ~CRunningTalwick()
    {
        ::kill(static_cast<pid_t>(m_process.processId()), SIGTERM);
        if (!m_process.waitForFinished(30000))
            m_process.kill();
    }

    qint64 Pid() const { return m_process.processId(); }

    // The count of the next «frames painted N» the program prints from now on (what it
    // printed before is dropped), so that two calls bound a measured interval to within the
    // time it takes to read a line; -1 when no report came.
    long long PaintedFrames()
    {
        do
            m_process.readAllStandardOutput();
        while (m_process.waitForReadyRead(0));
        m_pending.clear();
        return NextReport(QRegularExpression("^frames painted (\\d+)$"));
    }

    // The number in the next line the program prints that matches pattern (its first
    // capture), reading on from the last line taken; -1 when none came within a minute.
    long long NextReport(const QRegularExpression& pattern)
    {
        QElapsedTimer waited;
        waited.start();
        for (;;) {
            for (qsizetype nEnd = m_pending.indexOf('\n'); nEnd >= 0; nEnd = m_pending.indexOf('\n')) {
                const QString line = QString::fromUtf8(m_pending.left(nEnd));
                m_pending.remove(0, nEnd + 1);
                const QRegularExpressionMatch match = pattern.match(line);
                if (match.hasMatch())
                    return match.captured(1).toLongLong();
            }
            if (waited.elapsed() > 60000 || !m_process.waitForReadyRead(30000))
                return -1;
            m_pending += m_process.readAllStandardOutput();
        }
    }

    // Keys as the user presses them, to the program's window.
    bool PressKeys(const QStringList& keys) const
    {
        QProcess xdotool;
        xdotool.start(QStringLiteral("xdotool"),
                      QStringList{"search", "--sync", "--onlyvisible", "--pid", QString::number(Pid()), "windowfocus",
                                  "key", "--delay", "100"}
                          + keys);
        return xdotool.waitForFinished(30000) && xdotool.exitCode() == 0;
    }

private:
    QTemporaryDir m_folder;
    QProcess m_process;
    QByteArray m_pending;   // printed, not yet read through
};

// CPU of the whole process tree per painted frame, black and white at zoom 2 (four steps of
// 0.25, then the contrast key: from zoom 2 it keeps the zoom).
void MeasureLiveMainWindow(benchmark::State& state, CRunningTalwick& program, const QStringList& moreKeys = {})
{
    if (program.PaintedFrames() < 0 || !program.PressKeys(QStringList{"plus", "plus", "plus", "plus", "c"} + moreKeys)) {
        state.SkipWithError("the program did not start painting, or took no keys");
        return;
    }
    QThread::sleep(kSettleSeconds);
    MeasurePerFrame(state, [&program] { return program.PaintedFrames(); },
                    [&program] { return TreeCpuSeconds(program.Pid()); }, "painted_fps");
}

void BM_LiveMainWindow(benchmark::State& state)
{
    CRunningTalwick program;
    MeasureLiveMainWindow(state, program);
}
BENCHMARK(BM_LiveMainWindow)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(3);

// The same with every reading tool on: the view moved off the centre, yellow on blue (the
// fifth colour pair), the reading strip, and the camera turned a quarter.
void BM_LiveMainWindowReadingTools(benchmark::State& state)
{
    CRunningTalwick program;
    MeasureLiveMainWindow(state, program, {"shift+Right", "shift+Down", "p", "p", "p", "p", "b", "o"});
}
BENCHMARK(BM_LiveMainWindowReadingTools)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(3);

// The same with the web engine running: a remote banner page, a still one, in the window.
void BM_LiveMainWindowWithWebPage(benchmark::State& state)
{
    CTestHttpServer server;
    server.SetRoute("/banner.html", {.getBody = "<html><body style=\"background:#000;color:#ff0\">"
                                                "<h1>Banner</h1></body></html>",
                                     .contentType = "text/html"});
    server.SetPage("/list.xml", "<?xml version=\"1.0\"?><list><close>2</close><addr>" + server.Url("/banner.html")
                                    + "</addr></list>");
    CRunningTalwick program(server.Url("/list.xml"));
    // The worker fetches the page first, then the banner's web view loads it.
    const auto pageLoads = [&server] {
        const std::vector<std::string> paths = server.RequestedPaths();
        return std::count(paths.begin(), paths.end(), "GET /banner.html");
    };
    for (int nWait = 0; nWait < 300 && pageLoads() < 2; ++nWait)
        QThread::msleep(100);
    if (pageLoads() < 2) {
        state.SkipWithError("the banner's web view never loaded its page");
        return;
    }
    MeasureLiveMainWindow(state, program);
}
BENCHMARK(BM_LiveMainWindowWithWebPage)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(3);

// A chain a user could put together from stock elements: the same virtual camera at 1080p30,
// the middle half cropped first, scaled to the main window's picture size, contrast raised
// and grey, shown in a plain X window.
void BM_StockCropFirstChain(benchmark::State& state)
{
    GError* pError = nullptr;
    GstElement* pPipeline = gst_parse_launch(
        "talwickdocumentcamerasrc device-path=virtual:document-camera-1 ! "
        "video/x-raw,format=BGR,width=1920,height=1080,framerate=30/1 ! "
        "videocrop left=480 right=480 top=270 bottom=270 ! videoscale ! video/x-raw,width=769,height=432 ! "
        "videobalance contrast=2.0 saturation=0 ! videoconvert ! ximagesink name=sink",
        &pError);
    if (pError != nullptr) {
        state.SkipWithError(pError->message);
        g_error_free(pError);
        if (pPipeline != nullptr)
            gst_object_unref(pPipeline);
        return;
    }
    long long nShown = 0;
    GstElement* pSink = gst_bin_get_by_name(GST_BIN(pPipeline), "sink");
    GstPad* pSinkPad = gst_element_get_static_pad(pSink, "sink");
    gst_pad_add_probe(
        pSinkPad, GST_PAD_PROBE_TYPE_BUFFER,
        [](GstPad*, GstPadProbeInfo*, gpointer pCount) {
            __atomic_add_fetch(static_cast<long long*>(pCount), 1, __ATOMIC_RELAXED);
            return GST_PAD_PROBE_OK;
        },
        &nShown, nullptr);
    gst_object_unref(pSinkPad);
    gst_object_unref(pSink);
    gst_element_set_state(pPipeline, GST_STATE_PLAYING);
    QThread::sleep(kSettleSeconds);
    MeasurePerFrame(state, [&nShown] { return __atomic_load_n(&nShown, __ATOMIC_RELAXED); },
                    [] { return TreeCpuSeconds(QCoreApplication::applicationPid()); }, "shown_fps");
    gst_element_set_state(pPipeline, GST_STATE_NULL);
    gst_object_unref(pPipeline);
}
BENCHMARK(BM_StockCropFirstChain)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(3);

// Reading the 1080p demonstration page aloud in the running program, as the user starts it
// with its key: milliseconds from the key to the first sample of speech handed to the audio
// sink and to the whole page recognised, and the frames painted a second meanwhile (the
// live picture must not slow down). Esc stops each reading before the next.
void BM_ReadAloud(benchmark::State& state)
{
    CRunningTalwick program;
    if (program.PaintedFrames() < 0) {
        state.SkipWithError("the program did not start painting");
        return;
    }
    QThread::sleep(kSettleSeconds);
    std::vector<double> firstSample, wholePage, paintedRate;
    for (auto _ : state) {
        const long long nFramesBefore = program.PaintedFrames();
        QElapsedTimer elapsed;
        elapsed.start();
        if (!program.PressKeys({"t"})) {
            state.SkipWithError("the program took no key");
            return;
        }
        const long long nFirst = program.NextReport(QRegularExpression("^reading first-sample (\\d+)$"));
        const long long nPage = program.NextReport(QRegularExpression("^reading recognised (\\d+)$"));
        const long long nFramesAfter = program.PaintedFrames();
        const double dSeconds = static_cast<double>(elapsed.nsecsElapsed()) * 1e-9;
        if (nFirst < 0 || nPage < 0) {
            state.SkipWithError("the page was not read");
            return;
        }
        state.SetIterationTime(dSeconds);
        firstSample.push_back(static_cast<double>(nFirst));
        wholePage.push_back(static_cast<double>(nPage));
        paintedRate.push_back(static_cast<double>(nFramesAfter - nFramesBefore) / dSeconds);
        program.PressKeys({"Escape"});
        QThread::sleep(1);
    }
    state.counters["first_sample_ms"] = Median(firstSample);
    state.counters["page_ms"] = Median(wholePage);
    state.counters["painted_fps"] = Median(paintedRate);
}
BENCHMARK(BM_ReadAloud)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(5);

// Proportional set size of the program's process tree after 30 s of 1080p preview, the web
// panel not used.
void BM_ProportionalSetSize(benchmark::State& state)
{
    for (auto _ : state) {
        CRunningTalwick program;
        if (program.PaintedFrames() < 0) {
            state.SkipWithError("the program did not start painting");
            return;
        }
        QThread::sleep(30);
        state.counters["pss_mb"] = TreePssMegabytes(program.Pid());
    }
}
BENCHMARK(BM_ProportionalSetSize)->Unit(benchmark::kSecond)->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    gst_init(&argc, &argv);
    RegisterAllVirtualDevices();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
