// Text recognition of the document camera's 1080p page: accuracy against the words the page
// generator printed, and the times a user waits. Times are medians of several reads with the
// engine already loaded, as the program keeps it; the first read of a new recogniser, which
// loads the engine too, is reported beside them.

#include "FrameProcessing.h"
#include "PageRecognition.h"
#include "RecognitionTestSupport.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPainter>
#include <QTimer>

#include <algorithm>
#include <vector>

namespace
{
const QSize kFrameSize(1920, 1080);
constexpr int kReads = 5;

struct CPage
{
    std::vector<CPageWord> printed;
    QSize pageSize;
    QImage frame;
};

const CPage& Page()
{
    static const CPage page{LoadPageWords(QStringLiteral(TALWICK_DOCUMENT_PAGE_WORDS)),
                            QImage(QStringLiteral(TALWICK_DOCUMENT_PAGE)).size(),
                            DocumentCameraFrame(QStringLiteral(TALWICK_DOCUMENT_PAGE), kFrameSize)};
    return page;
}

QImage BlackAndWhite(const QImage& frame)
{
    QImage picture = frame.copy();
    ThresholdSettings settings;
    settings.mode = 1;
    ApplyLevelMode(picture.bits(), picture.width(), picture.height(), picture.bytesPerLine(), ThresholdBlackLevel,
                   settings);
    return picture;
}

// The picture a user sees at 2x zoom: the middle half, enlarged to the frame's size.
QRect MiddleHalf()
{
    return QRect(kFrameSize.width() / 4, kFrameSize.height() / 4, kFrameSize.width() / 2, kFrameSize.height() / 2);
}

QImage ZoomedTwice(const QImage& frame)
{
    return frame.copy(MiddleHalf()).scaled(kFrameSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// The page turned by dDegrees about the frame's centre, the uncovered corners the desk's colour.
QImage Turned(const QImage& frame, double dDegrees)
{
    QImage turned(frame.size(), QImage::Format_RGB32);
    turned.fill(QColor(74, 62, 52));
    QPainter painter(&turned);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.translate(frame.width() / 2.0, frame.height() / 2.0);
    painter.rotate(dDegrees);
    painter.translate(-frame.width() / 2.0, -frame.height() / 2.0);
    painter.drawImage(0, 0, frame);
    painter.end();
    return turned.convertToFormat(QImage::Format_BGR888);
}

enum EAccuracyCase
{
    kColour,
    kBlackAndWhite,
    kColourZoom2,
    kBlackAndWhiteZoom2,
    kColourTilted2Degrees,
};

void BM_WordAccuracy(benchmark::State& state)
{
    const CPage& page = Page();
    if (page.printed.empty() || page.frame.isNull()) {
        state.SkipWithError("the demonstration page or its word list is missing; build the document_page target");
        return;
    }
    const auto accuracyCase = static_cast<EAccuracyCase>(state.range(0));
    const bool bBlackAndWhite = accuracyCase == kBlackAndWhite || accuracyCase == kBlackAndWhiteZoom2;
    const bool bZoomed = accuracyCase == kColourZoom2 || accuracyCase == kBlackAndWhiteZoom2;
    const QImage frame = bBlackAndWhite ? BlackAndWhite(page.frame) : page.frame;
    // The words seen: the whole frame, or its middle half at 2x; the turn moves no word of the
    // page out of the frame.
    const QStringList printed = WordsInFrame(page.printed, page.pageSize, frame,
                                             bZoomed ? MiddleHalf() : QRect(QPoint(), kFrameSize));
    QImage picture = bZoomed ? ZoomedTwice(frame) : frame;
    if (accuracyCase == kColourTilted2Degrees)
        picture = Turned(picture, 2.0);

    QString strText, strError;
    for (auto _ : state)
        strText = RecogniseText(picture, strError);
    if (!strError.isEmpty()) {
        state.SkipWithError(qPrintable(strError));
        return;
    }
    state.counters["word_accuracy"] = WordAccuracy(printed, WordsOf(strText));
    state.counters["words_printed"] = printed.size();
}
BENCHMARK(BM_WordAccuracy)
    ->ArgName("case")
    ->Arg(kColour)
    ->Arg(kBlackAndWhite)
    ->Arg(kColourZoom2)
    ->Arg(kBlackAndWhiteZoom2)
    ->Arg(kColourTilted2Degrees)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// One read of picture by recognition: milliseconds from Start to the first block and to Finished.
struct CReadTimes
{
    double dFirstBlockMs = -1.0;
    double dWholeMs = -1.0;
};

CReadTimes TimeRead(CPageRecognition& recognition, const QImage& picture)
{
    CReadTimes times;
    QEventLoop loop;
    QElapsedTimer clock;
    const QMetaObject::Connection block = QObject::connect(&recognition, &CPageRecognition::BlockRecognised, &loop, [&] {
        if (times.dFirstBlockMs < 0)
            times.dFirstBlockMs = clock.nsecsElapsed() / 1e6;
    });
    const QMetaObject::Connection finished = QObject::connect(&recognition, &CPageRecognition::Finished, &loop, [&] {
        times.dWholeMs = clock.nsecsElapsed() / 1e6;
        loop.quit();
    });
    const QMetaObject::Connection failed = QObject::connect(&recognition, &CPageRecognition::Failed, &loop, &QEventLoop::quit);
    QTimer::singleShot(120000, &loop, &QEventLoop::quit);
    clock.start();
    recognition.Start(picture);
    loop.exec();
    QObject::disconnect(block);
    QObject::disconnect(finished);
    QObject::disconnect(failed);
    return times;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// recognise-first-block-ms and read-page-ms: the key to the first block and to the whole page.
void BM_ReadPage(benchmark::State& state)
{
    const CPage& page = Page();
    if (page.frame.isNull()) {
        state.SkipWithError("the demonstration page is missing; build the document_page target");
        return;
    }
    for (auto _ : state) {
        CPageRecognition recognition;
        const CReadTimes cold = TimeRead(recognition, page.frame);
        std::vector<double> firstBlock, whole;
        for (int i = 0; i < kReads; ++i) {
            const CReadTimes times = TimeRead(recognition, page.frame);
            if (times.dWholeMs < 0 || times.dFirstBlockMs < 0) {
                state.SkipWithError("a read did not finish with blocks");
                return;
            }
            firstBlock.push_back(times.dFirstBlockMs);
            whole.push_back(times.dWholeMs);
        }
        state.SetIterationTime(Median(whole) / 1000.0);
        state.counters["first_block_ms"] = Median(firstBlock);
        state.counters["read_page_ms"] = Median(whole);
        state.counters["first_block_cold_ms"] = cold.dFirstBlockMs;
        state.counters["read_page_cold_ms"] = cold.dWholeMs;
    }
}
BENCHMARK(BM_ReadPage)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

// cancel-to-idle-ms: Cancel while the page is read (at its first block), then a blank picture:
// the time until the blank one is finished is how long the cancelled read kept the worker.
void BM_CancelToIdle(benchmark::State& state)
{
    const CPage& page = Page();
    if (page.frame.isNull()) {
        state.SkipWithError("the demonstration page is missing; build the document_page target");
        return;
    }
    QImage blank(kFrameSize, QImage::Format_BGR888);
    blank.fill(QColor(240, 236, 228));
    for (auto _ : state) {
        CPageRecognition recognition;
        TimeRead(recognition, blank); // the engine loaded
        std::vector<double> idle;
        for (int i = 0; i < kReads; ++i) {
            QEventLoop loop;
            QElapsedTimer clock;
            double dIdleMs = -1.0;
            QObject::connect(&recognition, &CPageRecognition::BlockRecognised, &loop, [&] {
                if (clock.isValid())
                    return;
                clock.start();
                recognition.Cancel();
                recognition.Start(blank);
            });
            QObject::connect(&recognition, &CPageRecognition::Finished, &loop, [&] {
                dIdleMs = clock.nsecsElapsed() / 1e6;
                loop.quit();
            });
            QTimer::singleShot(120000, &loop, &QEventLoop::quit);
            recognition.Start(page.frame);
            loop.exec();
            if (dIdleMs < 0) {
                state.SkipWithError("the blank picture after the cancel did not finish");
                return;
            }
            idle.push_back(dIdleMs);
        }
        state.SetIterationTime(Median(idle) / 1000.0);
        state.counters["cancel_to_idle_ms"] = Median(idle);
    }
}
BENCHMARK(BM_CancelToIdle)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
}

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
