#include "AppSettings.h"
#include "MediaLibrary.h"
#include "ThumbnailPainter.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QLineEdit>
#include <QLinearGradient>
#include <QListWidget>
#include <QPainter>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <memory>

namespace {

constexpr int kSnapshots = 100;

// A folder of full-HD JPEG snapshots that look like a page under a document camera:
// shaded paper with lines of dark text blocks, different on every page.
class SnapshotFolder
{
public:
    SnapshotFolder()
    {
        for (int n = 0; n < kSnapshots; ++n) {
            QImage page(1920, 1080, QImage::Format_RGB32);
            QPainter painter(&page);
            QLinearGradient paper(0, 0, 1920, 1080);
            paper.setColorAt(0, QColor(250, 246, 235));
            paper.setColorAt(1, QColor(205, 200, 190));
            painter.fillRect(page.rect(), paper);
            for (int line = 0; line < 24; ++line) {
                for (int word = 0; word < 14; ++word) {
                    const int width = 40 + (word * 37 + line * 11 + n * 7) % 90;
                    painter.fillRect(100 + word * 125, 80 + line * 38, width, 22, QColor(30, 30, 40));
                }
            }
            painter.end();
            page.save(Path() + QString("/snapshot%1.jpg").arg(n, 3, 10, QChar('0')), "JPEG", 90);
        }
    }
    QString Path() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
};

const SnapshotFolder& Snapshots()
{
    static const SnapshotFolder folder;
    return folder;
}

void BM_ListCaptureFolder(benchmark::State& state)
{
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
        qint64 itemsNs = -1;
        while (library.IsWorkerRunning()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
            if (itemsNs < 0 && pList->count() == kSnapshots)
                itemsNs = clock.nsecsElapsed();
        }
        // The final repaint of the list.
        QCoreApplication::processEvents();
        const qint64 drawnNs = clock.nsecsElapsed();
        ticker.stop();
        if (pList->count() != kSnapshots || library.GetThumbnails().size() != kSnapshots)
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
    g_pSettings = nullptr;
}
BENCHMARK(BM_ListCaptureFolder)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

// One snapshot's thumbnail: decoding at the drawn size and drawing on white.
void BM_DrawThumbnail(benchmark::State& state)
{
    const QString path = Snapshots().Path() + "/snapshot000.jpg";
    for (auto _ : state)
        benchmark::DoNotOptimize(DrawThumbnail(path));
}
BENCHMARK(BM_DrawThumbnail)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
