#pragma once

#include <QString>

#include <cstddef>

class CCaptureEngine;

// What the picture shows after a command changed it, in the words told to the user: shown
// large over the picture for a moment and spoken by screen readers, from the panels and the
// full-screen bar alike. The buttons alone only show it to those who can see their icons.
// (Frozen and live are told by the capture session, which keeps that state.)

// "Zoom 2.5×": the factor the picture is magnified by.
QString ZoomStateText(double dFactor);
// The contrast mode of the cycle's step (0 colour, 1 black and white, 2 inverted).
QString ContrastStateText(int nStep);

void TellZoom(double dFactor);
// Runs the engine's zoom command and tells the new factor; at either end of the range nothing
// changes, and nothing is told.
void ZoomAndTell(CCaptureEngine& engine, int (CCaptureEngine::*pCommand)());
void TellContrast(int nStep);
// The invert switch of the 2D panel, which shows only in black and white (nStep 1 or 2).
void TellInvert(bool bInvert, int nStep);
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
