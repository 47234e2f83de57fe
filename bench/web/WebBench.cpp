// Start-up cost of the web engine: the first browser view with the banner's local page
// (engine start included), then each further view, with the resident memory around them.
// Needs a display: xvfb-run -a bin/web_bench (set QTWEBENGINE_DISABLE_SANDBOX=1 when run
// as root, QTWEBENGINE_CHROMIUM_FLAGS=--disable-gpu without a GPU).
#include "AppUtility.h"
#include "ProgramResources.h"
#include "WebBrowser2.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QEventLoop>
#include <QTimer>

#include <fstream>
#include <memory>
#include <unistd.h>

namespace {

double ResidentMiB()
{
    long nPages = 0;
    long nResident = 0;
    std::ifstream("/proc/self/statm") >> nPages >> nResident;
    return static_cast<double>(nResident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// A shown banner-sized view that has loaded the local page; false on a failed load.
bool LoadLocalPage(std::unique_ptr<CWebBrowser2>& pBrowser)
{
    pBrowser = std::make_unique<CWebBrowser2>();
    pBrowser->resize(200, 90);
    pBrowser->show();
    QEventLoop loop;
    bool bLoaded = false;
    QObject::connect(pBrowser.get(), &QWebEngineView::loadFinished, &loop, [&](bool bOk) {
        bLoaded = bOk;
        loop.quit();
    });
    QTimer::singleShot(60000, &loop, &QEventLoop::quit);
    pBrowser->Navigate(QString::fromStdString(CAppUtility().GetAppFolder() + "/adpublic.html"));
    loop.exec();
    return bLoaded;
}

void BM_FirstViewLoadsLocalPage(benchmark::State& state)
{
    const double before = ResidentMiB();
    std::unique_ptr<CWebBrowser2> pBrowser;
    for (auto _ : state) {
        if (!LoadLocalPage(pBrowser))
            state.SkipWithError("adpublic.html did not load");
    }
    state.counters["rss_before_MiB"] = before;
    state.counters["rss_after_MiB"] = ResidentMiB();
}
// Only the very first view starts the engine.
BENCHMARK(BM_FirstViewLoadsLocalPage)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FurtherViewLoadsLocalPage(benchmark::State& state)
{
    std::unique_ptr<CWebBrowser2> pFirst;
    LoadLocalPage(pFirst);
    const double before = ResidentMiB();
    std::unique_ptr<CWebBrowser2> pBrowser;
    for (auto _ : state) {
        if (!LoadLocalPage(pBrowser))
            state.SkipWithError("adpublic.html did not load");
    }
    state.counters["rss_before_MiB"] = before;
    state.counters["rss_after_MiB"] = ResidentMiB();
}
BENCHMARK(BM_FurtherViewLoadsLocalPage)->Iterations(20)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication application(argc, argv);
    RegisterProgramResources();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
