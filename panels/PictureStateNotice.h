#pragma once

#include <QString>

#include <cstddef>

class CCaptureEngine;

// What the picture shows after a command changed it, in the picture model's words: shown
// large over the picture for a moment and spoken by screen readers, from the panels, the keys
// and the full-screen bar alike. The buttons alone only show it to those who can see their
// icons. (Frozen and live are told by the capture session, which keeps that state; zoom and
// contrast by RunPictureCommand.)

// A snapshot written to strPath.
void TellSaved(const QString& strPath);
// Shows black and white in the next colour pair (after the last, the first again) and tells
// its name.
void NextColourPairAndTell(CCaptureEngine& engine);
// Shows black and white in pair nPair of ColourPairs() and tells its name.
void ChooseColourPairAndTell(CCaptureEngine& engine, std::size_t nPair);
// Switches the reading line, or the reading strip, on or off and tells which.
void SwitchReadingLineAndTell(CCaptureEngine& engine);
void SwitchReadingStripAndTell(CCaptureEngine& engine);
// Turns the picture a quarter further clockwise (after three quarters, upright again) and
// tells how far it is turned; while a recording runs it stays as it is, and the user learns
// why. A frozen picture runs again, turned.
void TurnAndTell(CCaptureEngine& engine);
// Mirrors the picture left to right, or stops mirroring it, and tells which; a frozen picture
// runs again, mirrored.
void MirrorAndTell(CCaptureEngine& engine);
