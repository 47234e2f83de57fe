#pragma once

#include <gst/check/gstharness.h>
#include <gst/gst.h>

#include <memory>

struct CHarnessTeardown
{
    void operator()(GstHarness* pHarness) const { gst_harness_teardown(pHarness); }
};
using CHarnessPtr = std::unique_ptr<GstHarness, CHarnessTeardown>;

// A BGR frame with detail everywhere, so that no shortcut on flat areas flatters the figures.
GstBuffer* NewDetailedFrame(int nWidth, int nHeight);
