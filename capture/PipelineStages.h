#pragma once

#include "GLibOwners.h"

// The camera's source element and a caps filter that holds its format, in one bin named
// "Video Capture": the format belongs to the camera and survives rebuilding the chain behind
// it. Null when either cannot be made.
CGstElementPtr MakeVideoCaptureBin(GstDevice* pDevice, CGstElementPtr& pFormatFilter);

// Takes every element downstream of pElement out of its bin, the furthest first.
void RemoveDownstream(GstElement* pElement);

// Makes the program's own stages and the threshold plug-in beside the program known to
// GStreamer; once, whatever the number of calls.
void LoadProgramPlugins();

// Adds pElement to pBin. CaptureOk, CaptureNoObject without either, CaptureAddFailed.
int AddToBin(GstElement* pBin, GstElement* pElement);
// Stops pElement and takes it out of pBin when it is there; releases the pointer either way.
void TakeOutOfBin(GstElement* pBin, CGstElementPtr& pElement);
// Adds pConverter and pStage to pBin behind pInput, linked. On failure takes both out again
// (left there, they would block the names of the next chain's stages) and returns false.
bool AddConvertedStage(GstElement* pBin, GstElement* pInput, CGstElementPtr& pConverter, CGstElementPtr& pStage);
