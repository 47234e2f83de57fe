// ProcessFrame on pages of print at three frame sizes, each mode with and without the inset,
// against a memcpy of the same frame as the floor that no pass over the frame can beat.
#include "FrameProcessing.h"
#include "TestFrame.h"

#include <benchmark/benchmark.h>

#include <cstring>

namespace {

void SetCounters(benchmark::State& state, const TestFrame& frame)
{
    const int64_t pixels = static_cast<int64_t>(frame.width) * frame.height;
    state.SetItemsProcessed(state.iterations() * pixels);
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(frame.bytes.size()));
}

// Arguments: width, height, mode, inset on. Every run starts from the unprocessed page, which is
// copied in outside the timing (mode 0 without the inset leaves it as it is).
void BM_ProcessFrame(benchmark::State& state)
{
    const TestFrame page = TestFrame::TextPage(state.range(0), state.range(1));
    TestFrame frame = page;
    ThresholdSettings settings;
    settings.mode = static_cast<int32_t>(state.range(2));
    settings.insetEnabled = static_cast<int32_t>(state.range(3));
    const bool changesFrame = settings.mode != 0 || settings.insetEnabled != 0;
    for (auto _ : state) {
        if (changesFrame) {
            state.PauseTiming();
            std::memcpy(frame.bytes.data(), page.bytes.data(), page.bytes.size());
            state.ResumeTiming();
        }
        ProcessFrame(frame.bytes.data(), frame.bytes.size(), frame.width, frame.height, 24,
                     settings, RowOrder::TopDown);
        benchmark::ClobberMemory();
    }
    SetCounters(state, frame);
}

void BM_Memcpy(benchmark::State& state)
{
    const TestFrame page = TestFrame::TextPage(state.range(0), state.range(1));
    TestFrame frame = page;
    for (auto _ : state) {
        std::memcpy(frame.bytes.data(), page.bytes.data(), page.bytes.size());
        benchmark::ClobberMemory();
    }
    SetCounters(state, frame);
}

constexpr int64_t Sizes[][2] = {{640, 480}, {1920, 1080}, {3840, 2160}};

void FrameArguments(benchmark::internal::Benchmark* benchmark)
{
    benchmark->ArgNames({"width", "height", "mode", "inset"});
    for (const auto& size : Sizes) {
        for (int64_t mode = 0; mode <= 2; ++mode) {
            for (int64_t inset = 0; inset <= 1; ++inset)
                benchmark->Args({size[0], size[1], mode, inset});
        }
    }
}

void SizeArguments(benchmark::internal::Benchmark* benchmark)
{
    benchmark->ArgNames({"width", "height"});
    for (const auto& size : Sizes)
        benchmark->Args({size[0], size[1]});
}

} // namespace

BENCHMARK(BM_Memcpy)->Apply(SizeArguments)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ProcessFrame)->Apply(FrameArguments)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
