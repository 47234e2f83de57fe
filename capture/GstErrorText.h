#pragma once

#include <gst/gst.h>

#include <QString>

// The text of an error message of the pipeline for the user: what the element was doing and,
// where its debug text ends in one, the system's reason ("No space left on device").
QString GstErrorText(GstMessage* pMessage);
