#pragma once

// What the threshold plug-in and the program agree on across the plug-in boundary (the program
// creates the element by name and never links the plug-in): the factory name, the action
// signals that carry the five control calls (each returns a gint result code), and the codes.

inline constexpr const char* ThresholdFactoryName = "quillonthreshold";

inline constexpr const char* ThresholdSignalSetReserved = "set-reserved";        // (gint value)
inline constexpr const char* ThresholdSignalSetMode = "set-mode";                // (gint mode)
inline constexpr const char* ThresholdSignalSetInsetOffset = "set-inset-offset"; // (gint x, gint y)
inline constexpr const char* ThresholdSignalSetInsetEnabled = "set-inset-enabled"; // (gint enable)
inline constexpr const char* ThresholdSignalSetInvert = "set-invert";            // (gint invert)

inline constexpr int ThresholdResultOk = 0;
// SetMode with a mode outside 0..2: a success code that is not ThresholdResultOk; the mode
// stays as it was.
inline constexpr int ThresholdResultModeRefused = 157;
