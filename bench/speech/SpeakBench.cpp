/*
 * Times how long a page reader takes from receiving its first block of words to signalling the
 * first sample. Each measurement begins the reader, adds one block, pumps the Qt event loop until
 * the signal or the deadline, then stops the reader, so a single reader object serves the warm-up
 * and every iteration. GStreamer and the Qt application object have to exist before the benchmarks
 * run, which is why main creates both first.
 */
#include "PageReader.h"

#include <benchmark/benchmark.h>
#include <gst/gst.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>

namespace {

// A typical first block: one sentence of 15 words.
CRecognisedBlock FirstBlock()
{
    CRecognisedBlock block;
    const QStringList words = QStringLiteral("The committee will meet again on Tuesday morning to discuss the"
                                             " new library building plans.")
                                  .split(QLatin1Char(' '));
    for (const QString& strWord : words)
        block.words.append({strWord, QRect(), strWord.endsWith(QLatin1Char('.'))});
    return block;
}

// Milliseconds from AddBlock to FirstSampleHanded; negative when it did not come in 20 s.
double TimeToFirstSample(CPageReader& reader, const CRecognisedBlock& block)
{
    bool bHanded = false;
    const QMetaObject::Connection connection =
        QObject::connect(&reader, &CPageReader::FirstSampleHanded, [&bHanded] { bHanded = true; });
    reader.Begin();
    QElapsedTimer timer;
    timer.start();
    reader.AddBlock(block);
    QDeadlineTimer deadline(20000);
    // processEvents returns at once when nothing is pending, so this loop polls rather than sleeps
    // and sees the flag soon after it is set.
    while (!bHanded && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    const double dMilliseconds = timer.nsecsElapsed() / 1e6;
    // The lambda writes to a local of this call while the reader lives on, so the connection must
    // end before returning.
    QObject::disconnect(connection);
    reader.Stop();
    return bHanded ? dMilliseconds : -1.0;
}

void BM_SpeakFirstSample(benchmark::State& state)
{
    CPageReader reader(QStringLiteral("fakesink sync=true"));
    const CRecognisedBlock block = FirstBlock();
    // The first page of the process also starts the speech engine.
    const double dCold = TimeToFirstSample(reader, block);
    for (auto _ : state) {
        const double dMilliseconds = TimeToFirstSample(reader, block);
        if (dMilliseconds < 0) {
            state.SkipWithError("no first sample within 20 s");
            break;
        }
        // The harness expects seconds: 250 ms is passed as 0.25.
        state.SetIterationTime(dMilliseconds / 1000.0);
    }
    state.counters["cold_ms"] = dCold;
}
BENCHMARK(BM_SpeakFirstSample)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    gst_init(&argc, &argv);
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
