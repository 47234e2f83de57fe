// The turn stage against the stock flip element, a quarter turn of 1080p BGR on one core.
// Frames come from a ring larger than the processor's cache, as a camera's do.

#include "BenchFrames.h"
#include "ComponentsPlugin.h"
#include "GstOwners.h"
#include "TurnElement.h"

#include <benchmark/benchmark.h>
#include <gst/check/gstharness.h>
#include <gst/video/video.h>

#include <string>
#include <vector>

namespace
{
constexpr int kRingFrames = 8;

void RunTurn(benchmark::State& state, const char* pszFactory)
{
    gst_init(nullptr, nullptr);
    RegisterComponents();
    const CHarnessPtr pHarness(gst_harness_new(pszFactory));
    g_object_set(pHarness->element, "video-direction", GST_VIDEO_ORIENTATION_90R, nullptr);
    gst_harness_set_src_caps_str(pHarness.get(), "video/x-raw, format=BGR, width=1920, height=1080, framerate=30/1");
    std::vector<CGstBufferPtr> ring;
    for (int i = 0; i < kRingFrames; ++i)
        ring.emplace_back(NewDetailedFrame(1920, 1080));

    std::size_t nNext = 0;
    for (auto _ : state) {
        GstBuffer* pOut = gst_harness_push_and_pull(pHarness.get(), gst_buffer_ref(ring[nNext++ % ring.size()].get()));
        benchmark::DoNotOptimize(pOut);
        gst_buffer_unref(pOut);
    }
}

void BM_TurnQuarter1080p(benchmark::State& state)
{
    RunTurn(state, kTurnFactoryName);
}
void BM_StockFlipQuarter1080p(benchmark::State& state)
{
    RunTurn(state, "videoflip");
}
}

BENCHMARK(BM_TurnQuarter1080p)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StockFlipQuarter1080p)->Unit(benchmark::kMicrosecond);
