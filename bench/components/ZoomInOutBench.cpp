// The "Zoom InOut" stage on one core: BGR frames pushed through a GstHarness on the calling
// thread, against an identity element as the floor.

#include "BenchFrames.h"
#include "ComponentsPlugin.h"
#include "GstOwners.h"
#include "ZoomInOutElement.h"

#include <benchmark/benchmark.h>
#include <gst/check/gstharness.h>
#include <gst/video/video.h>

#include <memory>
#include <string>

namespace
{
// Sends one warm-up frame, then times one push and pull per iteration. A dFactor of 0 leaves the
// element's zoom property alone.
void RunStage(benchmark::State& state, const char* pszFactory, int nWidth, int nHeight, double dFactor)
{
    gst_init(nullptr, nullptr);
    RegisterComponents();
    const CHarnessPtr pHarness(gst_harness_new(pszFactory));
    const std::string sCaps = "video/x-raw, format=BGR, width=" + std::to_string(nWidth) +
                              ", height=" + std::to_string(nHeight) + ", framerate=30/1";
    gst_harness_set_src_caps_str(pHarness.get(), sCaps.c_str());
    // One frame serves every push. This owner keeps its reference, so each push hands over an
    // extra one and the stage never holds the only reference.
    const CGstBufferPtr pFrame(NewDetailedFrame(nWidth, nHeight));

    // As in the program: the stream starts unmagnified, then the user zooms.
    gst_buffer_unref(gst_harness_push_and_pull(pHarness.get(), gst_buffer_ref(pFrame.get())));
    // The identity element has no such property, so its run passes 0.0; a factor of 1.0 is still
    // set.
    if (dFactor > 0.0)
        g_object_set(pHarness->element, "zoom-factor", dFactor, nullptr);

    for (auto _ : state) {
        GstBuffer* pOut = gst_harness_push_and_pull(pHarness.get(), gst_buffer_ref(pFrame.get()));
        benchmark::DoNotOptimize(pOut);
        // The pulled buffer belongs to the caller, so it is released before the next push.
        gst_buffer_unref(pOut);
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    // The product is 64-bit from its first factor: a 2160p frame is 3840 * 2160 * 3 = 24,883,200
    // bytes, and 87 of them already exceed a 32-bit int.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * nWidth * nHeight * 3);
}

void BM_Identity1080p(benchmark::State& state)
{
    RunStage(state, "identity", 1920, 1080, 0.0);
}
void BM_Zoom1080pAt4x(benchmark::State& state)
{
    RunStage(state, kZoomInOutFactoryName, 1920, 1080, 4.0);
}
void BM_Zoom1080pAt1_1x(benchmark::State& state)
{
    RunStage(state, kZoomInOutFactoryName, 1920, 1080, 1.1);
}
void BM_Zoom1080pAt1x(benchmark::State& state)
{
    RunStage(state, kZoomInOutFactoryName, 1920, 1080, 1.0);
}
// Four times the pixels of 1080p at the same factor, to show how the cost grows with frame size.
void BM_Zoom2160pAt4x(benchmark::State& state)
{
    RunStage(state, kZoomInOutFactoryName, 3840, 2160, 4.0);
}
}

BENCHMARK(BM_Identity1080p)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Zoom1080pAt1x)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Zoom1080pAt4x)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Zoom1080pAt1_1x)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Zoom2160pAt4x)->Unit(benchmark::kMicrosecond);
