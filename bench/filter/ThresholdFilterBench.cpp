// 1920 × 1080 BGR pages through the threshold element in GstHarness on the calling thread, in
// mode 1: processed in place (a buffer nobody else holds, as from a converter) and copied (a
// buffer upstream still holds); against an identity element as the floor, ProcessFrame alone,
// and with the "Zoom InOut" stage at 4× behind it.
#include "AppUtility.h"
#include "ComponentsPlugin.h"
#include "FrameProcessing.h"
#include "GstOwners.h"
#include "TestFrame.h"
#include "ThresholdControlContract.h"
#include "ZoomInOutElement.h"

#include <benchmark/benchmark.h>
#include <gst/check/gstharness.h>
#include <gst/gst.h>

#include <cstring>
#include <memory>
#include <string>

namespace {

constexpr int Width = 1920;
constexpr int Height = 1080;

struct CHarnessTeardown
{
    void operator()(GstHarness* pHarness) const { gst_harness_teardown(pHarness); }
};
using CHarnessPtr = std::unique_ptr<GstHarness, CHarnessTeardown>;

const TestFrame& Page()
{
    static const TestFrame page = TestFrame::TextPage(Width, Height);
    return page;
}

// The element's plug-in lies beside this program, as beside Talwick.
void LoadPlugins()
{
    static const bool loaded = [] {
        gst_init(nullptr, nullptr);
        gst_registry_scan_path(gst_registry_get(), CAppUtility().GetAppFolder().c_str());
        return RegisterComponents();
    }();
    (void)loaded;
}

CHarnessPtr StartHarness(const char* launchLine)
{
    LoadPlugins();
    CHarnessPtr pHarness(gst_harness_new_parse(launchLine));
    const std::string caps = "video/x-raw, format=BGR, width=" + std::to_string(Width) +
                             ", height=" + std::to_string(Height) + ", framerate=30/1";
    gst_harness_set_src_caps_str(pHarness.get(), caps.c_str());
    if (GstElement* pThreshold = gst_bin_get_by_name(GST_BIN(pHarness->element), "threshold")) {
        gint result = 0;
        g_signal_emit_by_name(pThreshold, ThresholdSignalSetMode, 1, &result);
        gst_object_unref(pThreshold);
    }
    if (GstElement* pZoom = gst_bin_get_by_name(GST_BIN(pHarness->element), "zoom")) {
        g_object_set(pZoom, "zoom-factor", 4.0, nullptr);
        gst_object_unref(pZoom);
    }
    return pHarness;
}

CGstBufferPtr PageBuffer()
{
    return CGstBufferPtr(gst_buffer_new_memdup(Page().bytes.data(), Page().bytes.size()));
}

void SetCounters(benchmark::State& state)
{
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.SetItemsProcessed(state.iterations() * Width * Height);
}

// Upstream keeps its reference: every frame is copied before processing.
void PushShared(benchmark::State& state, const char* launchLine)
{
    const CHarnessPtr pHarness = StartHarness(launchLine);
    const CGstBufferPtr pFrame = PageBuffer();
    for (auto _ : state) {
        GstBuffer* pOut = gst_harness_push_and_pull(pHarness.get(), gst_buffer_ref(pFrame.get()));
        benchmark::DoNotOptimize(pOut);
        gst_buffer_unref(pOut);
    }
    SetCounters(state);
}

// Upstream hands its buffer over: the stages may work in place. The page is written back
// into the buffer outside the timing, so that every frame is an unprocessed page.
void PushOwned(benchmark::State& state, const char* launchLine)
{
    const CHarnessPtr pHarness = StartHarness(launchLine);
    GstBuffer* pFrame = PageBuffer().release();
    for (auto _ : state) {
        state.PauseTiming();
        gst_buffer_fill(pFrame, 0, Page().bytes.data(), Page().bytes.size());
        state.ResumeTiming();
        pFrame = gst_harness_push_and_pull(pHarness.get(), pFrame);
    }
    gst_buffer_unref(pFrame);
    SetCounters(state);
}

void BM_ProcessFrameAlone(benchmark::State& state)
{
    TestFrame frame = Page();
    ThresholdSettings settings;
    settings.mode = 1;
    for (auto _ : state) {
        state.PauseTiming();
        std::memcpy(frame.bytes.data(), Page().bytes.data(), Page().bytes.size());
        state.ResumeTiming();
        ProcessFrame(frame.bytes.data(), frame.bytes.size(), Width, Height, 24, settings,
                     RowOrder::TopDown);
        benchmark::ClobberMemory();
    }
    SetCounters(state);
}

void BM_IdentityFloor(benchmark::State& state)
{
    PushShared(state, "identity");
}

void BM_ThresholdInPlace(benchmark::State& state)
{
    PushOwned(state, "quillonthreshold name=threshold");
}

void BM_ThresholdCopied(benchmark::State& state)
{
    PushShared(state, "quillonthreshold name=threshold");
}

void BM_ZoomAt4x(benchmark::State& state)
{
    PushShared(state, "talwickzoominout name=zoom");
}

void BM_ThresholdThenZoomAt4x(benchmark::State& state)
{
    PushOwned(state, "quillonthreshold name=threshold ! talwickzoominout name=zoom");
}

} // namespace

BENCHMARK(BM_ProcessFrameAlone)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_IdentityFloor)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ThresholdInPlace)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ThresholdCopied)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ZoomAt4x)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ThresholdThenZoomAt4x)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
