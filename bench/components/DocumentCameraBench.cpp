// CPU time the virtual document camera spends per 1920 x 1080 frame, all threads of the
// process counted, while it runs live at 30 frames a second into an appsink.

#include "GstOwners.h"
#include "VirtualDevices.h"

#include <benchmark/benchmark.h>
#include <gst/app/gstappsink.h>

namespace
{
void BM_DocumentCamera1080p(benchmark::State& state)
{
    gst_init(nullptr, nullptr);
    RegisterVirtualDevices();
    GError* pError = nullptr;
    const CGstElementPtr pPipeline = OwnGstObject(gst_parse_launch(
        "talwickdocumentcamerasrc ! video/x-raw, width=1920, height=1080 ! appsink name=sink", &pError));
    if (pError != nullptr) {
        state.SkipWithError(pError->message);
        g_error_free(pError);
        return;
    }
    const CGstElementPtr pSink(gst_bin_get_by_name(GST_BIN(pPipeline.get()), "sink"));
    gst_element_set_state(pPipeline.get(), GST_STATE_PLAYING);
    // The first frame pays for rendering the page at this size once.
    CGstSamplePtr pSample(gst_app_sink_pull_sample(GST_APP_SINK(pSink.get())));

    for (auto _ : state) {
        pSample.reset(gst_app_sink_pull_sample(GST_APP_SINK(pSink.get())));
        if (pSample == nullptr) {
            state.SkipWithError("the camera stopped");
            break;
        }
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    gst_element_set_state(pPipeline.get(), GST_STATE_NULL);
}
}

BENCHMARK(BM_DocumentCamera1080p)->MeasureProcessCPUTime()->UseRealTime()->Iterations(150)->Unit(benchmark::kMillisecond);
