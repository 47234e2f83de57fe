#pragma once

// The shutter sound after a snapshot: "snap.wav" beside the program, started and left to
// play on while the program goes on; the default beep when it is missing or cannot play.
void PlayShutterSound();

// Loads what the shutter sound plays with, on a worker thread and once: called ahead (when a
// snapshot is taken), so that the sound later starts without the UI thread loading it.
void PrepareShutterSound();

// Stops the sounds still playing; before GStreamer ends, which waits for every pipeline.
void StopShutterSounds();

// How many shutter sounds were started since the program began.
int GetShutterSoundCount();
