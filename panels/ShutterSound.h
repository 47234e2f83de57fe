#pragma once

// The shutter sound after a snapshot: "snap.wav" beside the program, played to its end;
// the default beep when it is missing or cannot play.
void PlayShutterSound();
