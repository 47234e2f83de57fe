#pragma once

// Result codes of the capture engine. Operations that answer yes/no return 1/0; the others
// return CaptureOk or one of the negative failures below, which callers only test for < 0.
enum CaptureResult : int
{
    CaptureOk = 0,
    CaptureFailed = -1,          // the engine's own failure (no device, bad index, no host …)
    CaptureNoObject = -2,        // the pipeline or its event queue does not exist
    CaptureStateRefused = -3,    // the pipeline refused a state change
    CaptureLinkFailed = -4,      // two elements of the chain could not be linked
    CaptureAddFailed = -5,       // an element could not be added to the pipeline
    CaptureNoFormat = -6,        // the frame grabber has no negotiated frame format
    CaptureNoControls = -7,      // the device offers no controls or formats to show
    CaptureNoWriter = -8,        // a recording has no file writer: its file cannot be created
    CaptureNoEncoder = -9,       // an encoder the recording needs is not installed
};
