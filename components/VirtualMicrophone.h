#pragma once

#include <gst/gst.h>

// The virtual microphone's source: a live, steady 440 Hz sine tone as S16LE mono 48000 Hz.
// Returns a new (floating) bin with one "src" pad, or null when a base element is missing.
GstElement* CreateVirtualMicrophone(const gchar* pszName);

// The one format the microphone offers (a new reference).
GstCaps* VirtualMicrophoneCaps();
