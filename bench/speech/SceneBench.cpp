// Text recognition of camera frames: pages as a 1080p document camera sees them (on a desk,
// grey on cream, glare, inverted, tilted, keystone, a book's curve, columns, a label), drawn
// by CCameraSceneGenerator. For each frame: the share of the printed words read in order
// (recall), the share of the spoken words that are printed (precision), and the time the
// program's engine takes for the frame on one core, engine loaded. Beside them the same
// figures of the plain engine (page segmentation on the whole frame, nothing prepared), and the
// program's recall from the frame after the black-and-white stage's threshold.

#include "CameraSceneGenerator.h"
#include "FrameProcessing.h"
#include "RecognitionEngine.h"
#include "RecognitionLanguage.h"
#include "RecognitionTestSupport.h"

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QGuiApplication>

#include <tesseract/baseapi.h>

#include <algorithm>
#include <memory>
#include <numeric>
#include <vector>

namespace
{
// Two draws of every scene; the tests use another seed.
constexpr uint32_t kSeeds[] = {1, 2};

double Mean(const std::vector<double>& values)
{
    return values.empty() ? 0.0 : std::accumulate(values.begin(), values.end(), 0.0) / values.size();
}

double Median(std::vector<double> values)
{
    if (values.empty())
        return 0.0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

QStringList ReadPlain(tesseract::TessBaseAPI& api, const QImage& frame)
{
    const QImage grey = frame.convertToFormat(QImage::Format_Grayscale8);
    api.SetPageSegMode(tesseract::PSM_AUTO);
    api.SetImage(grey.constBits(), grey.width(), grey.height(), 1, static_cast<int>(grey.bytesPerLine()));
    const std::unique_ptr<char[]> pszText(api.GetUTF8Text());
    api.Clear();
    return WordsOf(QString::fromUtf8(pszText.get()));
}

// The frame as the black-and-white stage draws it (one threshold for the whole frame).
QImage BlackAndWhite(const QImage& frame)
{
    QImage picture = frame.copy();
    ThresholdSettings settings;
    settings.mode = 1;
    ApplyLevelMode(picture.bits(), picture.width(), picture.height(), picture.bytesPerLine(), ThresholdBlackLevel,
                   settings);
    return picture;
}

void BM_CameraScenes(benchmark::State& state)
{
    QString strError;
    const QString strFolder = CRecognitionLanguage::InstalledDataFolder();
    CRecognitionEngine engine;
    tesseract::TessBaseAPI plain;
    if (!engine.Load(strFolder, QStringLiteral("eng"), strError)
        || plain.Init(strFolder.toLocal8Bit().constData(), "eng", tesseract::OEM_LSTM_ONLY) != 0) {
        state.SkipWithError(qPrintable(strError.isEmpty() ? QStringLiteral("no English data") : strError));
        return;
    }
    plain.SetVariable("debug_file", "/dev/null");

    std::vector<double> recall, precision, times, plainRecall, plainPrecision, blackAndWhiteRecall;
    int nWorse = 0;
    for (auto _ : state) {
        for (const ECameraScene eScene : CCameraSceneGenerator::AllScenes()) {
            const QString strName = CCameraSceneGenerator::NameOf(eScene);
            std::vector<double> sceneRecall;
            for (const uint32_t nSeed : kSeeds) {
                const CCameraScene scene = CCameraSceneGenerator(nSeed).Make(eScene);
                QStringList spoken;
                const std::atomic<bool> bNeverCancelled{false};
                QElapsedTimer clock;
                clock.start();
                engine.Read(scene.frame, bNeverCancelled, [&spoken](CRecognisedBlock&& block) {
                    spoken += WordsOf({block});
                }, strError);
                times.push_back(clock.nsecsElapsed() / 1e6);
                const QStringList plainSpoken = ReadPlain(plain, scene.frame);
                QStringList blackAndWhiteSpoken;
                engine.Read(BlackAndWhite(scene.frame), bNeverCancelled, [&blackAndWhiteSpoken](CRecognisedBlock&& block) {
                    blackAndWhiteSpoken += WordsOf({block});
                }, strError);
                blackAndWhiteRecall.push_back(WordAccuracy(scene.words, blackAndWhiteSpoken));

                recall.push_back(WordAccuracy(scene.words, spoken));
                precision.push_back(SpokenPrecision(scene.words, spoken));
                plainRecall.push_back(WordAccuracy(scene.words, plainSpoken));
                plainPrecision.push_back(SpokenPrecision(scene.words, plainSpoken));
                sceneRecall.push_back(recall.back());
                const QString strCase = strName + QLatin1Char('-') + QString::number(nSeed);
                state.counters[("recall_" + strCase).toStdString()] = recall.back();
                state.counters[("precision_" + strCase).toStdString()] = precision.back();
                state.counters[("plain_recall_" + strCase).toStdString()] = plainRecall.back();
                state.counters[("plain_precision_" + strCase).toStdString()] = plainPrecision.back();
                state.counters[("ms_" + strCase).toStdString()] = times.back();
                // Worse: less of the page read, or as much read with more said that is not on it.
                // (Where the plain engine reads every word, as much is the best there is.)
                const bool bWorse = recall.back() < plainRecall.back()
                                    || (recall.back() == plainRecall.back() && precision.back() < plainPrecision.back());
                nWorse += bWorse ? 1 : 0;
            }
            state.counters[("recall_" + strName).toStdString()] = Mean(sceneRecall);
        }
    }
    state.counters["recall_mean"] = Mean(recall);
    state.counters["recall_least"] = *std::min_element(recall.begin(), recall.end());
    state.counters["precision_mean"] = Mean(precision);
    state.counters["precision_least"] = *std::min_element(precision.begin(), precision.end());
    state.counters["plain_recall_mean"] = Mean(plainRecall);
    state.counters["plain_precision_mean"] = Mean(plainPrecision);
    state.counters["bw_recall_mean"] = Mean(blackAndWhiteRecall);
    state.counters["scene_ms_median"] = Median(times);
    state.counters["scenes_worse_than_plain"] = nWorse;
}
BENCHMARK(BM_CameraScenes)->Unit(benchmark::kMillisecond)->Iterations(1);
}

int main(int argc, char** argv)
{
    // The scenes are printed with fonts, which need a QGuiApplication; no window is shown.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
