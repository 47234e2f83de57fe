// The stereo camera stage on one core: 2 x 1280 x 960 side-by-side BGR frames pushed through
// a GstHarness on the calling thread, in each output mode.

#include "BenchFrames.h"
#include "ComponentsPlugin.h"
#include "GstOwners.h"
#include "StereoProcessorElement.h"
#include "StereoSettings.h"

#include <benchmark/benchmark.h>
#include <gst/check/gstharness.h>
#include <gst/video/video.h>

#include <memory>

namespace
{
// Two pictures of 1280 side by side. The caps string in RunStage repeats these sizes and must
// change with them.
constexpr int kInputWidth = 2 * 1280;
constexpr int kHeight = 960;

void RunStage(benchmark::State& state, bool bEnable, int nMode, int nColour, int nOffsetX, int nOffsetY)
{
    gst_init(nullptr, nullptr);
    RegisterComponents();
    const CHarnessPtr pHarness(gst_harness_new(kStereoProcessorFactoryName));
    gst_harness_set_src_caps_str(pHarness.get(), "video/x-raw, format=BGR, width=2560, height=960, framerate=30/1");
    g_object_set(pHarness->element, "enable", static_cast<gboolean>(bEnable), "mode", nMode, "colour", nColour,
                 "offset-x", nOffsetX, "offset-y", nOffsetY, nullptr);
    const CGstBufferPtr pFrame(NewDetailedFrame(kInputWidth, kHeight));
    // One frame goes through untimed, so that first-frame work stays out of the figures.
    gst_buffer_unref(gst_harness_push_and_pull(pHarness.get(), gst_buffer_ref(pFrame.get())));

    for (auto _ : state) {
        // The push takes over one reference, so each round hands in a new one and pFrame stays
        // alive. The second reference also makes the input read-only: a stage working in place has
        // to copy it first. The pulled buffer belongs to the caller.
        GstBuffer* pOut = gst_harness_push_and_pull(pHarness.get(), gst_buffer_ref(pFrame.get()));
        benchmark::DoNotOptimize(pOut);
        gst_buffer_unref(pOut);
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// The stage is switched off here, which gives a base to compare the other cases with.
void BM_StereoPlain(benchmark::State& state)
{
    RunStage(state, false, kStereoModeAnaglyph, 0, 0, 0);
}
void BM_StereoAnaglyph(benchmark::State& state)
{
    RunStage(state, true, kStereoModeAnaglyph, static_cast<int>(state.range(0)), 0, 0);
}
// Offsets of opposite sign move the picture on both axes; the difference to the case without
// offsets is their cost.
void BM_StereoAnaglyphOffset(benchmark::State& state)
{
    RunStage(state, true, kStereoModeAnaglyph, kStereoColourRedCyan, 7, -5);
}
void BM_StereoPolarised(benchmark::State& state)
{
    RunStage(state, true, kStereoModePolarised, 0, 0, 0);
}
void BM_StereoPolarisedOffset(benchmark::State& state)
{
    RunStage(state, true, kStereoModePolarised, 0, 7, -5);
}
}

BENCHMARK(BM_StereoPlain)->Unit(benchmark::kMicrosecond);
// DenseRange includes its upper end, hence the - 1; each value reaches RunStage as the colour.
BENCHMARK(BM_StereoAnaglyph)->DenseRange(0, kStereoColourCount - 1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StereoAnaglyphOffset)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StereoPolarised)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StereoPolarisedOffset)->Unit(benchmark::kMicrosecond);
