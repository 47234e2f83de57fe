#include "AppSettings.h"
#include "AppUtility.h"
#include "RasterImage.h"
#include "MediaLibrary.h"
#include "ProgramResources.h"
#include "ThumbnailCache.h"
#include "ThumbnailPainter.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QLineEdit>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTimer>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kSnapshots = 500;

// A folder of full-HD snapshots saved the way a capture saves them (our own JPEG encoder
// at the capture's quality), each the document camera's page scaled to 1920 × 1080.
class SnapshotFolder
{
public:
    SnapshotFolder()
    {
        const QImage source(QString::fromStdString(CAppUtility().GetAppFolder() + "/document-page.png"));
        if (source.isNull())
            return;
        const QImage page = source.scaled(1920, 1080, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                                .convertToFormat(QImage::Format_RGB888);
        m_picture = page;
        CRasterImage snapshot;
        if (!snapshot.Create(page.width(), page.height(), 24, 96))
            return;
        for (int y = 0; y < page.height(); ++y) {
            const uchar* pRgb = page.constScanLine(y);
            unsigned char* pBgr = snapshot.GetRow(y);
            for (int x = 0; x < page.width(); ++x) {
                pBgr[3 * x] = pRgb[3 * x + 2];
                pBgr[3 * x + 1] = pRgb[3 * x + 1];
                pBgr[3 * x + 2] = pRgb[3 * x];
            }
        }
        for (int n = 0; n < kSnapshots; ++n) {
            const std::string path = Path().toStdString() + QString("/snapshot%1.jpg").arg(n, 3, 10, QChar('0')).toStdString();
            snapshot.Save(path, 0x020000F0);
            m_paths.push_back(path);
        }
    }
    QString Path() const { return m_dir.path(); }
    // The picture of every snapshot, as a capture holds it in memory.
    const QImage& Picture() const { return m_picture; }
    const std::vector<std::string>& Paths() const { return m_paths; }
    bool IsComplete() const { return m_paths.size() == kSnapshots; }

private:
    QTemporaryDir m_dir;
    QImage m_picture;
    std::vector<std::string> m_paths;
};

const SnapshotFolder& Snapshots()
{
    static const SnapshotFolder folder;
    return folder;
}

// Empties the thumbnail cache (the benchmark's own, see main).
void ClearThumbnailCache()
{
    QDir(QFile::decodeName(ThumbnailCacheFolder().c_str())).removeRecursively();
}

// A window with the library on its list, the size of the main window's list column.
struct LibraryWindow
{
    LibraryWindow() : settings(appFolder.path().toStdString())
    {
        g_pSettings = &settings;
        window.resize(240, 700);
        pList = new QListWidget(&window);
        pList->setGeometry(0, 40, 200, 640);
        auto* pEdit = new QLineEdit(&window);
        library = std::make_unique<CMediaLibrary>(pList, pEdit, &window);
        window.show();
    }
    ~LibraryWindow()
    {
        library.reset();
        g_pSettings = nullptr;
    }
    void WaitForWorker() const
    {
        while (library->IsWorkerRunning())
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        // The list's repaint.
        QCoreApplication::processEvents();
    }

    QTemporaryDir appFolder;
    CAppSettings settings;
    QWidget window;
    QListWidget* pList = nullptr;
    std::unique_ptr<CMediaLibrary> library;
};

// Resident memory (VmRSS) of this process in MB, or -1.
double ResidentMegabytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    const QRegularExpressionMatch match =
        QRegularExpression("VmRSS:\\s+(\\d+) kB").match(QString::fromLatin1(status.readAll()));
    return match.hasMatch() ? match.captured(1).toDouble() / 1024.0 : -1;
}

// The process's resident memory once a folder of 20,000 full-HD snapshots (links to one
// file) is listed and the thumbnails around the view are drawn. Run first, so that no
// other benchmark's freed memory is counted.
void BM_ResidentMemoryAfterListing20000(benchmark::State& state)
{
    constexpr int kFiles = 20000;
    const SnapshotFolder& snapshots = Snapshots();
    if (!snapshots.IsComplete()) {
        state.SkipWithError("document-page.png is missing beside the benchmark");
        return;
    }
    QTemporaryDir folder;
    for (int n = 0; n < kFiles; ++n) {
        const QString path = folder.path() + QString("/snapshot%1.jpg").arg(n, 5, 10, QChar('0'));
        if (::link(snapshots.Paths().front().c_str(), QFile::encodeName(path).constData()) != 0) {
            state.SkipWithError("the snapshots could not be linked");
            return;
        }
    }
    QTemporaryDir appFolder;
    CAppSettings settings(appFolder.path().toStdString());
    g_pSettings = &settings;
    QWidget window;
    window.resize(240, 700);
    auto* pList = new QListWidget(&window);
    pList->setGeometry(0, 40, 200, 640);
    auto* pEdit = new QLineEdit(&window);
    CMediaLibrary library(pList, pEdit, &window);
    window.show();

    double dMegabytes = 0, dListMs = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        // The UI thread's part: the names and every item.
        library.ListCaptureFolder(folder.path().toStdString());
        dListMs = clock.nsecsElapsed() / 1e6;
        while (library.IsWorkerRunning())
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        QCoreApplication::processEvents();
        dMegabytes = ResidentMegabytes();
        if (pList->count() != kFiles)
            state.SkipWithError("the list was not filled");
    }
    state.counters["rss_mb"] = dMegabytes;
    state.counters["list_call_ms"] = dListMs;
    std::printf("library-rss-20000-mb %.0f\n", dMegabytes);
    g_pSettings = nullptr;
}
BENCHMARK(BM_ResidentMemoryAfterListing20000)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_ListCaptureFolder(benchmark::State& state)
{
    if (!Snapshots().IsComplete()) {
        state.SkipWithError("document-page.png is missing beside the benchmark");
        return;
    }
    const std::string folder = Snapshots().Path().toStdString();
    QTemporaryDir appFolder;
    CAppSettings settings(appFolder.path().toStdString());
    g_pSettings = &settings;
    QWidget window;
    window.resize(240, 700);
    auto* pList = new QListWidget(&window);
    pList->setGeometry(0, 40, 200, 640);
    auto* pEdit = new QLineEdit(&window);
    CMediaLibrary library(pList, pEdit, &window);
    window.show();

    double itemsMs = 0, drawnMs = 0, maxStallMs = 0, stallSum = 0;
    for (auto _ : state) {
        // Every file decoded: none has its thumbnail in the cache yet.
        ClearThumbnailCache();
        QElapsedTimer clock;
        qint64 lastTickNs = 0;
        qint64 longestGapNs = 0;
        QTimer ticker;
        ticker.setTimerType(Qt::PreciseTimer);
        QObject::connect(&ticker, &QTimer::timeout, [&] {
            const qint64 now = clock.nsecsElapsed();
            longestGapNs = std::max(longestGapNs, now - lastTickNs);
            lastTickNs = now;
        });
        ticker.start(1);

        clock.start();
        library.ListCaptureFolder(folder);
        // The items come a turn at a time: they are all there once the library stops filling.
        qint64 itemsNs = -1;
        while (library.IsWorkerRunning()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
            if (itemsNs < 0 && !library.IsFilling() && pList->count() == kSnapshots)
                itemsNs = clock.nsecsElapsed();
        }
        // The final repaint of the list.
        QCoreApplication::processEvents();
        const qint64 drawnNs = clock.nsecsElapsed();
        ticker.stop();
        if (itemsNs < 0)
            state.SkipWithError("the list was not filled");

        state.SetIterationTime(drawnNs / 1e9);
        itemsMs += itemsNs / 1e6;
        drawnMs += drawnNs / 1e6;
        stallSum += longestGapNs / 1e6;
        maxStallMs = std::max(maxStallMs, longestGapNs / 1e6);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["items_ms"] = itemsMs / n;
    state.counters["drawn_ms"] = drawnMs / n;
    state.counters["stall_avg_ms"] = stallSum / n;
    state.counters["stall_max_ms"] = maxStallMs;
    state.counters["ms_per_thumbnail"] = drawnMs / n / kSnapshots;
    std::printf("thumbnail-uncached-ms %.2f\n", drawnMs / n / kSnapshots);
    state.counters["thumbnails_per_s"] = kSnapshots / (drawnMs / n / 1000);
    g_pSettings = nullptr;
}
BENCHMARK(BM_ListCaptureFolder)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// One thumbnail read from the cache and prepared for the list, for each of the snapshots.
void BM_DrawCachedThumbnail(benchmark::State& state)
{
    if (!Snapshots().IsComplete()) {
        state.SkipWithError("document-page.png is missing beside the benchmark");
        return;
    }
    ClearThumbnailCache();
    for (const std::string& path : Snapshots().Paths())
        DrawCachedThumbnail(path);
    QElapsedTimer clock;
    clock.start();
    for (auto _ : state) {
        for (const std::string& path : Snapshots().Paths())
            benchmark::DoNotOptimize(DrawCachedThumbnail(path));
    }
    const double dMs = clock.nsecsElapsed() / 1e6 / (static_cast<double>(state.iterations()) * kSnapshots);
    state.counters["ms_per_thumbnail"] = dMs;
    std::printf("thumbnail-cached-ms %.3f\n", dMs);
}
BENCHMARK(BM_DrawCachedThumbnail)->Unit(benchmark::kMillisecond)->Iterations(4);

// A snapshot taken in a folder of 500 listed snapshots: from the moment the writer reports the
// file (written, its thumbnail in the cache, as the writer leaves it) to its thumbnail shown.
void BM_CaptureRelist(benchmark::State& state)
{
    if (!Snapshots().IsComplete()) {
        state.SkipWithError("document-page.png is missing beside the benchmark");
        return;
    }
    QTemporaryDir folder;
    for (const std::string& path : Snapshots().Paths()) {
        const std::string linked = QFile::encodeName(folder.path()).toStdString() + path.substr(path.find_last_of('/'));
        if (::link(path.c_str(), linked.c_str()) != 0) {
            state.SkipWithError("the snapshots could not be linked");
            return;
        }
    }
    ClearThumbnailCache();
    LibraryWindow window;
    window.library->ListCaptureFolder(folder.path().toStdString());
    window.WaitForWorker();

    int nCapture = 0;
    for (auto _ : state) {
        const std::string path = QFile::encodeName(folder.path() + QString("/capture%1.jpg").arg(nCapture++)).toStdString();
        struct stat info;
        if (::link(Snapshots().Paths().front().c_str(), path.c_str()) != 0 || ::stat(path.c_str(), &info) != 0) {
            state.SkipWithError("the capture could not be linked");
            return;
        }
        WriteCachedThumbnail(path, info.st_mtime, Snapshots().Picture(), Snapshots().Picture().size());

        QElapsedTimer clock;
        clock.start();
        window.library->AddCapturedFile(path);
        window.WaitForWorker();
        state.SetIterationTime(clock.nsecsElapsed() / 1e9);
    }
    if (window.pList->count() != kSnapshots + nCapture)
        state.SkipWithError("the captures were not all added");
}
BENCHMARK(BM_CaptureRelist)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

// Every snapshot's thumbnail as the library draws it: decoded at the drawn size.
void BM_DrawThumbnail(benchmark::State& state)
{
    for (auto _ : state) {
        for (const std::string& path : Snapshots().Paths())
            benchmark::DoNotOptimize(DrawThumbnail(path));
    }
    state.counters["s_per_thumbnail"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kSnapshots, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_DrawThumbnail)->Unit(benchmark::kMillisecond)->Iterations(2);

// The same, decoding each snapshot at full size and scaling it smoothly afterwards.
void BM_FullDecodeThenScale(benchmark::State& state)
{
    for (auto _ : state) {
        for (const std::string& path : Snapshots().Paths()) {
            const QImage picture(QString::fromStdString(path));
            benchmark::DoNotOptimize(picture.scaled(69, 39, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
        }
    }
    state.counters["s_per_thumbnail"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kSnapshots, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FullDecodeThenScale)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace

int main(int argc, char** argv)
{
    // The benchmark's own thumbnail cache: the user's stays as it is, and every run starts empty.
    const QTemporaryDir cacheHome;
    qputenv("XDG_CACHE_HOME", QFile::encodeName(cacheHome.path()));
    QApplication application(argc, argv);
    RegisterProgramResources();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
