// Start-up, exit and memory of the whole program, started as a user starts it with --demo.

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <csignal>
#include <vector>

namespace {

// Starts the program in a fresh working folder (its settings file goes there). With bWeb the
// settings name the banner's local page as the web panel's page, so that the web panel loads
// it after start-up; the banner shows the local page either way.
void StartTalwick(QProcess& process, const QTemporaryDir& folder, const QStringList& arguments, bool bWeb = false)
{
    process.setWorkingDirectory(folder.path());
    if (bWeb) {
        QFile config(folder.filePath(QStringLiteral("config.xml")));
        if (config.open(QIODevice::WriteOnly))
            config.write("<?xml version=\"1.0\" encoding=\"utf-8\"?><orvanta><web>adpublic.html</web></orvanta>");
    }
    // The web engine renders in software and, run as root here, unsandboxed.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"), QStringLiteral("1"));
    environment.insert(QStringLiteral("QTWEBENGINE_CHROMIUM_FLAGS"), QStringLiteral("--disable-gpu"));
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(TALWICK_PROGRAM), arguments);
    process.waitForStarted();
}

// Runs one start up to the first painted frame; the wall time from the start of the process
// to the report, and the program's own figure (from its process start) in *pReported.
double TimeToFirstFrame(double* pReported, bool bWeb)
{
    QTemporaryDir folder;
    QProcess process;
    QElapsedTimer timer;
    timer.start();
    StartTalwick(process, folder, {"--demo", "--benchmark-first-frame"}, bWeb);
    QByteArray output;
    while (!output.contains('\n') && process.waitForReadyRead(30000))
        output += process.readAllStandardOutput();
    const double dSeconds = static_cast<double>(timer.nsecsElapsed()) / 1e9;
    process.waitForFinished(30000);
    const QRegularExpressionMatch match = QRegularExpression("after (\\d+) ms").match(QString::fromUtf8(output));
    *pReported = match.hasMatch() ? match.captured(1).toDouble() : -1.0;
    return dSeconds;
}

// Argument 1: with the "web" setting naming a page.
void BM_StartToFirstFrame(benchmark::State& state)
{
    const bool bWeb = state.range(0) != 0;
    double dReported = 0.0;
    TimeToFirstFrame(&dReported, bWeb);   // the first start builds the plug-in registry cache
    double dReportedSum = 0.0;
    for (auto _ : state) {
        state.SetIterationTime(TimeToFirstFrame(&dReported, bWeb));
        dReportedSum += dReported;
    }
    state.counters["reported_ms"] = dReportedSum / static_cast<double>(state.iterations());
}
BENCHMARK(BM_StartToFirstFrame)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

// Resident memory (VmRSS) of the program in kB, or -1.
double ResidentKilobytes(qint64 nPid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(nPid));
    if (!status.open(QIODevice::ReadOnly))
        return -1.0;
    const QRegularExpressionMatch match =
        QRegularExpression("VmRSS:\\s+(\\d+) kB").match(QString::fromLatin1(status.readAll()));
    return match.hasMatch() ? match.captured(1).toDouble() : -1.0;
}

void BM_ResidentMemoryAfterAMinuteOfPreview(benchmark::State& state)
{
    for (auto _ : state) {
        QTemporaryDir folder;
        QProcess process;
        StartTalwick(process, folder, {"--demo"});
        const double dStartKb = [&] {
            QThread::sleep(5);
            return ResidentKilobytes(process.processId());
        }();
        QThread::sleep(55);
        state.counters["VmRSS_5s_MB"] = dStartKb / 1024.0;
        state.counters["VmRSS_60s_MB"] = ResidentKilobytes(process.processId()) / 1024.0;
        ::kill(static_cast<pid_t>(process.processId()), SIGTERM);
        process.waitForFinished(30000);
    }
}
BENCHMARK(BM_ResidentMemoryAfterAMinuteOfPreview)->Unit(benchmark::kSecond)->Iterations(1);

// Resident memory five seconds after start, once the banner (and with argument 1 the web
// panel) has loaded its page.
void BM_ResidentMemoryAfterStart(benchmark::State& state)
{
    for (auto _ : state) {
        QTemporaryDir folder;
        QProcess process;
        StartTalwick(process, folder, {"--demo"}, state.range(0) != 0);
        QThread::sleep(5);
        state.counters["VmRSS_5s_MB"] = ResidentKilobytes(process.processId()) / 1024.0;
        ::kill(static_cast<pid_t>(process.processId()), SIGTERM);
        process.waitForFinished(30000);
    }
}
BENCHMARK(BM_ResidentMemoryAfterStart)->Arg(0)->Arg(1)->Unit(benchmark::kSecond)->Iterations(1);

// From SIGTERM to the end of the process, with nothing hostile: the demonstration camera
// showing. Argument 0: at the first report, a second after the first painted frame, while
// start-up work (the capture folder's listing, the recognition engine loading) is under way;
// 1: two seconds later, with it done. Each iteration one exit; their median in median_ms.
void BM_ExitAfterSigterm(benchmark::State& state)
{
    const bool bSettled = state.range(0) != 0;
    std::vector<double> exits;
    for (auto _ : state) {
        QTemporaryDir folder;
        QProcess process;
        StartTalwick(process, folder, {"--demo", "--benchmark-painted-frames"});
        QByteArray output;
        while (!output.contains('\n') && process.waitForReadyRead(30000))
            output += process.readAllStandardOutput();
        if (bSettled)
            QThread::sleep(2);
        QElapsedTimer timer;
        timer.start();
        ::kill(static_cast<pid_t>(process.processId()), SIGTERM);
        const bool bEnded = process.waitForFinished(30000);
        const double dSeconds = static_cast<double>(timer.nsecsElapsed()) / 1e9;
        if (!bEnded || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
            state.SkipWithError("the program did not end normally after SIGTERM");
            return;
        }
        state.SetIterationTime(dSeconds);
        exits.push_back(dSeconds * 1000.0);
    }
    std::sort(exits.begin(), exits.end());
    state.counters["median_ms"] = exits.empty() ? 0.0 : exits[exits.size() / 2];
    state.counters["max_ms"] = exits.empty() ? 0.0 : exits.back();
}
BENCHMARK(BM_ExitAfterSigterm)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(9);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
